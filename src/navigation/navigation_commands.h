#pragma once

#include "ui/application.h"
#include "universe/sector_store.h"

namespace nvq {

// Display sector: runs the dialog modally until the user closes it, then destroys it.
void RunDisplaySectorCommand(ui::Application& app, SectorStore& store);

}  // namespace nvq
