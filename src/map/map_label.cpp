#include "map/map_label.h"

#include "universe/text_helpers.h"

namespace nvq {
namespace {

int FloorDiv(int value, int divisor) {
  const int quotient = value / divisor;
  return (value % divisor != 0 && value < 0) ? quotient - 1 : quotient;
}

void WriteCentred(TerminalCellGrid& grid, const std::string& text, int x, int row,
                  std::uint8_t foreground, std::uint8_t background) {
  const int length = static_cast<int>(text.size());
  // The cells whose middle lies nearest to the centre of pixel x.
  const int first =
      FloorDiv(x + kCellPixelWidth / 2 - length * kCellPixelWidth / 2, kCellPixelWidth);
  for (int i = 0; i < length; ++i) {
    if (!grid.Contains(first + i, row)) continue;
    grid.At(first + i, row) = TerminalCell{
        static_cast<unsigned char>(text[static_cast<std::size_t>(i)]), foreground, background};
  }
}

}  // namespace

std::vector<MapLabel> MapNodeLabels(SectorStore& store, const RegionalMap& map) {
  std::vector<MapLabel> labels;
  labels.reserve(map.NodeCount());
  for (const MapNode& node : map.MapNodes) {
    SectorRecord rec;
    store.ReadSectorInto(rec, node.Sector);
    labels.push_back(
        MapLabel{IntToTextBare(node.Sector),
                 node.Class == kNoPortClass ? std::string() : PortClassText(node.Class), node.X,
                 node.Y, rec.Explored ? colour::kDarkGrey : colour::kBlack});
  }
  return labels;
}

// A node spans two or three cell rows. The number goes on the row of its centre; with a class,
// the two texts take the two rows nearest the centre.
void OverlayMapLabels(TerminalCellGrid& grid, const std::vector<MapLabel>& labels) {
  for (const MapLabel& label : labels) {
    const int row = FloorDiv(label.Y, kCellPixelHeight);
    int numberRow = row;
    if (!label.ClassText.empty() && label.Y - row * kCellPixelHeight < kCellPixelHeight / 2) {
      numberRow = row - 1;
    }
    WriteCentred(grid, label.Number, label.X, numberRow, colour::kWhite, label.Background);
    if (!label.ClassText.empty()) {
      WriteCentred(grid, label.ClassText, label.X, numberRow + 1, colour::kLightGrey,
                   label.Background);
    }
  }
}

}  // namespace nvq
