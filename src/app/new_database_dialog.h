#pragma once

#include "ui/application.h"
#include "universe/sector_store.h"

namespace nvq {

// The Create New Database dialog. It always opens on 1000 sectors and 1000 ports; below the
// buttons any other number of sectors (1..kMaxSectorCount) and of ports (1..kMaxPortCapacity)
// may be given instead, 0 leaving the buttons' choice. On OK the universe is blanked to the
// chosen size and has no file name any more; when its pages are refused, a message says so and
// nothing changes.
bool RunNewDatabaseDialog(ui::Application& app, SectorStore& store);

}  // namespace nvq
