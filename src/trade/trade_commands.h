#pragma once

#include "ui/application.h"
#include "universe/sector_store.h"

namespace nvq {

// "~N~ext Port...": the "Find next port" dialog; after OK (or a commodity button) the start
// sector is kept and the nearest port of the chosen classes is reported in a message box, or
// nothing when no class was chosen. Cancel changes nothing.
void RunNextPortCommand(ui::Application& app, SectorStore& store);

}  // namespace nvq
