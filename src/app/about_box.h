#pragma once

#include <memory>
#include <string>

#include "ui/dialog.h"

namespace nvq {

// The About box: name, version, what the program is for, where it keeps its files and that F1
// helps. The caller runs and destroys it.
std::unique_ptr<ui::Dialog> NewAboutBox(const std::string& programDir);

}  // namespace nvq
