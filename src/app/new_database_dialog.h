#pragma once

#include "ui/application.h"
#include "universe/sector_store.h"

namespace nvq {

// The Create New Database dialog. It always opens on 1000 sectors and 1000 ports; on OK the
// universe is blanked to the chosen size and has no file name any more.
bool RunNewDatabaseDialog(ui::Application& app, SectorStore& store);

}  // namespace nvq
