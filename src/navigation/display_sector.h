#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "universe/sector_store.h"

namespace nvq {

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
