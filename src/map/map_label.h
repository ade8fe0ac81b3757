#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "gfx/terminal_cells.h"
#include "map/regional_map.h"
#include "universe/sector_store.h"

namespace nvq {

// The texts of one node for a text screen, which shows them as characters rather than as the
// picture's tiny pixels.
struct MapLabel {
  std::string Number;     // the sector number
  std::string ClassText;  // the port class, empty without a port
  int X = 0;              // the node's centre, viewport pixels
  int Y = 0;
  std::uint8_t Background = 0;  // the node's fill: dark grey when explored, black when not
};

// The labels of every node, in table order.
std::vector<MapLabel> MapNodeLabels(SectorStore& store, const RegionalMap& map);

// Writes the labels into grid, whose cell (0, 0) starts at viewport pixel (0, 0): the number in
// white, the class under it in light grey, each centred on its node's column and on the node's
// background colour. Later labels overwrite earlier ones; cells outside the grid are left out.
void OverlayMapLabels(TerminalCellGrid& grid, const std::vector<MapLabel>& labels);

}  // namespace nvq
