#include "trade/trade_commands.h"

#include <optional>

#include "trade/next_port.h"
#include "trade/next_port_dialog_view.h"
#include "ui/message_box.h"

namespace nvq {

void RunNextPortCommand(ui::Application& app, SectorStore& store) {
  NextPortSelection selection;
  selection.Reset();
  std::int32_t startField = 0;
  {
    TNextPortDialog dialog(store, selection);
    if (app.ExecView(dialog) != ui::cmOK) return;
    startField = dialog.StartField().Value();
  }
  const std::optional<MessageLines> answer = AcceptNextPortDialog(store, startField, selection);
  if (answer) ui::ShowMessage3(app, (*answer)[0], (*answer)[1], (*answer)[2]);
}

}  // namespace nvq
