#include "navigation/display_sector.h"

#include "universe/text_helpers.h"

namespace nvq {
namespace {

constexpr int kTextColumn = 3;
constexpr int kFirstTextLine = 4;
constexpr std::uint8_t kDialogTextColour = 1;

PlacedText At(int line, std::string text) {
  return PlacedText{kTextColumn, line, std::move(text), kDialogTextColour};
}

// The neighbours CurSector's warps lead to, unexplored ones in parentheses. Every two listed
// warps are separated, even across an empty slot, so that two numbers never run together.
// Neighbours are read into a copy: CurSector must keep sector n for the port line.
std::string WarpList(SectorStore& store) {
  std::string list;
  for (std::uint16_t warp : CopyOfWarps(store.CurSector)) {
    if (warp == 0) continue;
    SectorRecord neighbour;
    store.ReadSectorInto(neighbour, warp);
    if (!list.empty()) list += " - ";
    if (neighbour.Explored == 0) {
      list += "(" + IntToTextBare(warp) + ")";
    } else {
      list += IntToTextBare(warp);
    }
  }
  return list;
}

}  // namespace

std::vector<PlacedText> DisplaySectorLines(SectorStore& store, long n) {
  std::vector<PlacedText> lines;
  if (!store.ValidSector(n)) return lines;
  store.GetSector(n);
  if (store.CurSector.Warps[0] == 0) {
    lines.push_back(At(kFirstTextLine, "No information available."));
    return lines;
  }
  lines.push_back(At(kFirstTextLine, "Sector  : " + IntToText(n, 4) + " in " +
                                         store.AreaNameOfSector(n) +
                                         (store.CurSector.Explored != 0 ? "." : " (unexplored).")));
  const std::string warps = "Warps to Sector(s) : " + WarpList(store);
  const std::uint16_t port = store.CurSector.HasPort != 0 ? store.PortOfSector(n) : 0;
  if (port != 0) {
    store.GetPort(port);
    const int portClass = store.CurPort.Class;
    lines.push_back(At(kFirstTextLine + 1, "Ports   : Class " + IntToText(portClass, 1) + " (" +
                                               PortClassText(portClass) + ")"));
    lines.push_back(At(kFirstTextLine + 2, warps));
  } else {
    lines.push_back(At(kFirstTextLine + 1, warps));
  }
  return lines;
}

}  // namespace nvq
