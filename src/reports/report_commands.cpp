/*
 * Carries out the four report commands on a SectorStore: one runs a modal dialog, the other three
 * hand a new window to the desktop.
 */
#include "reports/report_commands.h"

#include "reports/general_info_dialog.h"

namespace nvq {

void RunGeneralInfoCommand(ui::Application& app, SectorStore& store) {
  // The dialog is owned here for the whole modal run, because ExecView is given only a reference.
  const std::unique_ptr<ui::Dialog> dialog = GeneralInfoDialog(store);
  app.ExecView(*dialog);
}

SectorListWindow* RunDumpSectorsCommand(ui::Application& app, SectorStore& store) {
  return app.GetDesktop().Insert(std::make_unique<SectorListWindow>(store));
}

PortListWindow* RunDumpPortsCommand(ui::Application& app, SectorStore& store) {
  return app.GetDesktop().Insert(std::make_unique<PortListWindow>(store));
}

AreaListWindow* RunDumpAreasCommand(ui::Application& app, const SectorStore& store) {
  return app.GetDesktop().Insert(std::make_unique<AreaListWindow>(store));
}

}  // namespace nvq
