#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "base/view_bounds.h"
#include "universe/sector_store.h"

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

// A text written into a view at (column, line) in one of its palette entries.
struct PlacedText {
  int column = 0;
  int line = 0;
  std::string text;
  std::uint8_t colour = 1;
};

// The lines the dialog's Draw writes below its controls for sector n, top to bottom: none when
// n is not a sector of the universe, "No information available." when no warp of it is known,
// else the sector line, the port line (for a sector with a port record) and the warp line.
// Like the dialog, it leaves sector n in CurSector and its port in CurPort.
std::vector<PlacedText> DisplaySectorLines(SectorStore& store, long n);

}  // namespace nvq
