#pragma once

#include "reports/area_list_window.h"
#include "reports/port_list_window.h"
#include "reports/sector_list_window.h"
#include "ui/application.h"
#include "universe/sector_store.h"

namespace nvq {

// General Info: shows the dialog modally until the user closes it, then destroys it.
void RunGeneralInfoCommand(ui::Application& app, SectorStore& store);

// The dump commands open a further non-modal window on the desktop each time; the desktop owns
// it and destroys it when the user closes it. The pointer they return is the window just opened,
// valid until then. The store must outlive every window.
SectorListWindow* RunDumpSectorsCommand(ui::Application& app, SectorStore& store);
PortListWindow* RunDumpPortsCommand(ui::Application& app, SectorStore& store);
AreaListWindow* RunDumpAreasCommand(ui::Application& app, const SectorStore& store);

}  // namespace nvq
