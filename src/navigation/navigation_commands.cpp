/*
 * Opens the two navigation windows: the sector dialog lives on the stack for one modal run, while
 * the tunnel window runs its search during construction and passes to the desktop.
 */
#include "navigation/navigation_commands.h"

#include <memory>

#include "navigation/display_sector_dialog.h"
#include "navigation/tunnel_search.h"

namespace nvq {

void RunDisplaySectorCommand(ui::Application& app, SectorStore& store) {
  TDisplaySectorDialog dialog(store);
  app.ExecView(dialog);
}

TTunnelWindow* RunTunnelsCommand(ui::Application& app, SectorStore& store, TunnelTable& table,
                                 const Options& options) {
  return app.GetDesktop().Insert(std::make_unique<TTunnelWindow>(
      store, table, TunnelSearchOptionsOf(options), app.Feedback()));
}

}  // namespace nvq
