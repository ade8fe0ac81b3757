#pragma once

#include <string>
#include <vector>

#include "gamesim/game_world.h"

namespace nvq {

// The sector line of the computer interrogation mode: the sector in columns 1-4 and each warp
// in four columns behind a blank ("  12   34  567").
std::string CimSectorLine(int sector, const std::vector<std::uint16_t>& warps);
// The port line: the sector, then per product a sign ("-" buys, " " sells), the amount in five
// columns, a blank, the percent in three columns and "%".
std::string CimPortLine(int sector, const WorldPort& port);

// The whole report as the host sends it after the CIM sequence, lines without their ends:
// ": " (which completes the prompt line), the sector lines of the explored sectors, an empty
// line, ": ", the port lines of the explored sectors with a port, an empty line and
// ": ENDINTERROG".
std::vector<std::string> CimReportLines(const GameWorld& world);

}  // namespace nvq
