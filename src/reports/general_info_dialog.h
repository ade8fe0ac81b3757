#pragma once

#include <memory>

#include "ui/dialog.h"
#include "universe/sector_store.h"

namespace nvq {

// The "General Info" dialog with the figures of the universe as they are now; the caller runs
// it modally and destroys it. Its only control that takes the focus is the "~O~k" button.
std::unique_ptr<ui::Dialog> GeneralInfoDialog(SectorStore& store);

}  // namespace nvq
