/*
 * Adds the sector display, moving and docking to a player's game and builds the lines they print.
 * The line builders only read the world, while the commands print those lines and return to the
 * command prompt. The ship's sector is the one piece of state changed here, and only after the
 * destination is found among the current sector's warps.
 */
#include "gamesim/player_commands.h"

#include <algorithm>
#include <cstdio>

namespace nvq {
namespace {

constexpr const char* kClassLetters[] = {"BBS", "BSB", "SBB", "SSB", "SBS", "BSS", "SSS", "BBB"};
constexpr const char* kProducts[] = {"Fuel Ore ", "Organics ", "Equipment"};

std::string PortName(int s) {
  return "Outpost " + std::to_string(s);
}

// Ends each command path; without it the player would be left with no prompt for the next key.
void AfterCommand(GameHost& host) {
  host.PrintLine("");
  host.ShowPrompt(GameHost::Prompt::kCommand);
}

void Display(GameHost& host) {
  host.PrintLine("");
  for (const std::string& line : SectorDisplayLines(host.World(), host.ShipSector())) {
    host.PrintLine(line);
  }
  AfterCommand(host);
}

}  // namespace

// s must be a sector of the world, as it is used as an index unchecked. With warps to 5, explored,
// and 7, not explored, the last line ends in "5 - (7)".
std::vector<std::string> SectorDisplayLines(const GameWorld& world, int s) {
  std::vector<std::string> lines;
  lines.push_back("Sector  : " + std::to_string(s) + " in uncharted space.");
  if (const auto& port = world.ports[static_cast<std::size_t>(s)]; port) {
    const int k = std::clamp(port->portClass, 1, 8);
    lines.push_back("Ports   : " + PortName(s) + ", Class " + std::to_string(k) + " (" +
                    kClassLetters[k - 1] + ")");
  }
  std::string warps = "Warps to Sector(s) : ";
  const auto& list = world.warps[static_cast<std::size_t>(s)];
  for (std::size_t i = 0; i < list.size(); ++i) {
    if (i > 0) warps += " -";
    const std::string n = std::to_string(list[i]);
    warps += world.explored[list[i]] ? " " + n : " (" + n + ")";
  }
  lines.push_back(warps);
  return lines;
}

// The sector must have a port, which the dock command checks first. The menu and its answer T are
// fixed text; no key is asked for.
std::vector<std::string> TradeReportLines(const GameWorld& world, int s) {
  const WorldPort& port = *world.ports[static_cast<std::size_t>(s)];
  std::vector<std::string> lines = {
      "",
      "Docking at " + PortName(s) + ".",
      " T  Trade goods at this port",
      " Q  Leave the port",
      "",
      "Enter your choice [T] ? T",
      "",
      "Trade terminal of " + PortName(s),
      "",
      " Items     Status  Trading % of max OnBoard",
      " -----     ------  ------- -------- -------",
  };
  for (std::size_t j = 0; j < 3; ++j) {
    char row[64];
    const int amount = port.amount[j];
    // The sign becomes the word and the size is printed without it, so -1500 shows as Buying 1500.
    // The caps keep the columns aligned and the row within its buffer.
    std::snprintf(row, sizeof row, "%s  %-7s   %4d    %3d%%       0", kProducts[j],
                  amount < 0 ? "Buying" : "Selling", std::min(amount < 0 ? -amount : amount, 9999),
                  std::clamp(port.percent[j], 0, 100));
    lines.emplace_back(row);
  }
  return lines;
}

void AddPlayerCommands(GameHost& host) {
  host.AddCommand(GameHost::Prompt::kCommand, 'd', "Redisplay the sector", &Display);
  host.AddCommand(GameHost::Prompt::kCommand, 'm', "Move to an adjacent sector", [](GameHost& h) {
    const std::string question = h.Options().style == HostStyle::kCurrent
                                     ? current_server::MoveQuestion(h.ShipSector())
                                     : std::string("Warp to Sector : ");
    // AskNumber takes a callback for the typed answer, so the inner function uses the host passed
    // to it and captures nothing from this one.
    h.AskNumber(question, [](GameHost& g, std::optional<int> to) {
      const auto& warps = g.World().warps[static_cast<std::size_t>(g.ShipSector())];
      // An empty or out-of-range answer comes as no value and is refused like a sector without a
      // direct warp; the ship stays where it is.
      if (!to || std::find(warps.begin(), warps.end(), *to) == warps.end()) {
        g.PrintLine("That sector is not adjacent.");
        AfterCommand(g);
        return;
      }
      g.SetShipSector(*to);
      Display(g);
    });
  });
  host.AddCommand(GameHost::Prompt::kCommand, 'p', "Dock at the port", [](GameHost& h) {
    if (!h.World().ports[static_cast<std::size_t>(h.ShipSector())]) {
      h.PrintLine("There is no port in this sector!");
      AfterCommand(h);
      return;
    }
    for (const std::string& line : TradeReportLines(h.World(), h.ShipSector())) h.PrintLine(line);
    AfterCommand(h);
  });
}

}  // namespace nvq
