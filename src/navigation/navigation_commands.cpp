#include "navigation/navigation_commands.h"

#include <memory>

#include "navigation/display_sector_dialog.h"

namespace nvq {

void RunDisplaySectorCommand(ui::Application& app, SectorStore& store) {
  TDisplaySectorDialog dialog(store);
  app.ExecView(dialog);
}

}  // namespace nvq
