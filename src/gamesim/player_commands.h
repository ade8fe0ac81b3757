#pragma once

#include <string>
#include <vector>

#include "gamesim/game_host.h"

namespace nvq {

// The command prompt's keys of a player who flies: M moves to an adjacent sector, D shows the
// sector again and P docks at its port for the trade report.
void AddPlayerCommands(GameHost& host);

// The display of sector s: "Sector  : s in AREA.", the port line when it has one, and the
// warps, unexplored ones in parentheses.
std::vector<std::string> SectorDisplayLines(const GameWorld& world, int s);
// What docking at the port of sector s prints after the command line, as the game does: the
// port's menu, whose sixth line is "Enter your choice [T] ? T", then the commerce table.
std::vector<std::string> TradeReportLines(const GameWorld& world, int s);

}  // namespace nvq
