/*
 * Formats the explored part of a GameWorld as the text lines of the CIM report. CimReportLines
 * walks the sectors twice in rising order, first for warps and then for ports, and leaves the line
 * ends to its caller.
 */
#include "gamesim/cim_report.h"

#include <cstdio>
#include <cstdlib>

namespace nvq {

std::string CimSectorLine(int sector, const std::vector<std::uint16_t>& warps) {
  char field[8];
  std::snprintf(field, sizeof field, "%4d", sector);
  std::string line = field;
  for (const int w : warps) {
    // A 16-bit warp with its blank takes at most six characters, so it fits the field with the
    // closing zero.
    std::snprintf(field, sizeof field, " %4d", w);
    line += field;
  }
  return line;
}

std::string CimPortLine(int sector, const WorldPort& port) {
  char line[64];
  int at = std::snprintf(line, sizeof line, "%4d", sector);
  for (std::size_t j = 0; j < 3; ++j) {
    const int amount = port.amount[j];
    // at is where the next product starts. A product takes 12 columns unless a number outgrows its
    // field: an amount of -250 at 80 percent gives " -  250  80%".
    at += std::snprintf(line + at, sizeof line - static_cast<std::size_t>(at), " %c%5d %3d%%",
                        amount < 0 ? '-' : ' ', std::abs(amount), port.percent[j]);
  }
  return line;
}

std::vector<std::string> CimReportLines(const GameWorld& world) {
  std::vector<std::string> lines{": "};
  for (int s = 1; s <= world.sectorCount; ++s) {
    if (world.explored[s]) lines.push_back(CimSectorLine(s, world.warps[s]));
  }
  lines.emplace_back();
  lines.emplace_back(": ");
  for (int s = 1; s <= world.sectorCount; ++s) {
    if (world.explored[s] && world.ports[s]) lines.push_back(CimPortLine(s, *world.ports[s]));
  }
  lines.emplace_back();
  lines.emplace_back(": ENDINTERROG");
  return lines;
}

}  // namespace nvq
