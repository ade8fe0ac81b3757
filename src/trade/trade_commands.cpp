/*
 * Runs two commands from dialog to result: each executes its dialog, returns at once unless it
 * ended with cmOK, hands the entries to an Accept function and shows what came of them.
 */
#include "trade/trade_commands.h"

#include <optional>
#include <string>

#include "trade/next_port.h"
#include "trade/next_port_dialog.h"
#include "trade/paired_ports_dialog.h"
#include "trade/paired_ports_search.h"
#include "trade/pairing.h"
#include "trade/pairs_printer.h"
#include "trade/pairs_window.h"
#include "ui/message_box.h"

namespace nvq {

void RunPairedPortsCommand(ui::Application& app, SectorStore& store, Options& options,
                           const ProgramConfig& config, ProcessRunner& runner) {
  const PairedPortsDialogView view = BuildPairedPortsDialog(store, options);
  if (app.ExecView(*view.dialog) != ui::cmOK) return;
  const PairedPortsRequest request = AcceptPairedPortsDialog(store, options, view.Data());
  const PairedPortsResult result = RunPairedPorts(store, request, app.Feedback());
  // The window is given the printer, so the printer is declared first and outlives it.
  PairsPrinter printer(runner, config.print.command);
  TPairsWindow window(std::string(PairingText(result.pairing)), result.pairs.size(), result.pairing,
                      store, printer);
  app.ExecView(window);
}

void RunNextPortCommand(ui::Application& app, SectorStore& store) {
  NextPortSelection selection;
  selection.Reset();
  std::int32_t startField = 0;
  {
    TNextPortDialog dialog(store, selection);
    if (app.ExecView(dialog) != ui::cmOK) return;
    // Copied out here because the dialog and its field are destroyed at the end of the block,
    // before the message is shown.
    startField = dialog.StartField().Value();
  }
  const MessageLines answer = AcceptNextPortDialog(store, startField, selection);
  ui::ShowMessage3(app, answer[0], answer[1], answer[2]);
}

}  // namespace nvq
