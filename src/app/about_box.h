#pragma once

#include <memory>

#include "ui/dialog.h"

namespace nvq {

// The About box: name, version and what the program is for. The caller runs and destroys it.
std::unique_ptr<ui::Dialog> NewAboutBox();

}  // namespace nvq
