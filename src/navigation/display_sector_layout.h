#pragma once

#include <cstdint>
#include <string_view>

#include "base/view_bounds.h"

namespace nvq {

// The Display sector dialog (TDisplaySectorDialog): the user enters a sector number and the
// dialog shows what the universe knows of that sector. Bounds of the controls are relative to
// the dialog; they are inserted in the order listed here.
inline constexpr std::uint16_t cmShowSector = 10000;
inline constexpr ViewBounds kDisplaySectorDialogBounds{2, 3, 77, 12};
inline constexpr std::string_view kDisplaySectorTitle = "Display sector";
inline constexpr ViewBounds kShowSectorButtonBounds{47, 2, 57, 4};  // default button
inline constexpr std::string_view kShowSectorButtonText = "~S~how";
inline constexpr ViewBounds kCloseButtonBounds{57, 2, 67, 4};  // the Cancel command
inline constexpr std::string_view kCloseButtonText = "~C~lose";
inline constexpr ViewBounds kSectorInputBounds{13, 2, 20, 3};  // a NumInputLine, 1..SectorCount
inline constexpr int kSectorInputMaxLength = 30;
inline constexpr long kSectorInputInitialValue = 1;
inline constexpr ViewBounds kSectorLabelBounds{2, 2, 12, 3};
inline constexpr std::string_view kSectorLabelText = "Sector  :";

}  // namespace nvq
