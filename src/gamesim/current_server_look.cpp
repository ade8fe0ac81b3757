/*
 * Builds the coloured prompts, questions, course displays and menus that the simulated host prints
 * in its current-server style. The functions keep no state: they turn a sector, a path or the game
 * world into strings, and the caller adds the line ends and decides when to print. Colour codes
 * take no room on the screen, so the course display counts its columns apart from the length of
 * the string it builds.
 */
#include "gamesim/current_server_look.h"

#include "gamesim/cim_report.h"

namespace nvq::current_server {
namespace {

constexpr std::size_t kScreenWidth = 79;

// "[TL=00:00:00]:[S] (?=Help)? " as the server colours it.
std::string PromptTail(int sector) {
  return "[\x1b[1;33mTL\x1b[0;33m=\x1b[1m00:00:00\x1b[0;35m]\x1b[1;37m:\x1b[0;35m[\x1b[1;36m" +
         std::to_string(sector) + "\x1b[0;35m] (\x1b[1;33m?=Help\x1b[0;35m)? ";
}

std::string Token(const GameWorld& world, std::uint16_t s) {
  return world.explored[s] ? std::to_string(s) : "(" + std::to_string(s) + ")";
}

// Brings its own leading blank, so it can follow a " >" or open a continued line without further
// spacing.
std::string ColouredToken(const GameWorld& world, std::uint16_t s) {
  return world.explored[s] ? "\x1b[0;32m " + std::to_string(s)
                           : "\x1b[31m (" + std::to_string(s) + ")";
}

}  // namespace

std::string CommandPrompt(int sector) {
  return "\x1b[35mCommand " + PromptTail(sector) + ": ";
}

std::string ComputerPrompt(int sector) {
  return "\x1b[35mComputer command " + PromptTail(sector);
}

std::string StartQuestion(int sector) {
  return "\x1b[35mWhat is the starting sector \x1b[1;36m[" + std::to_string(sector) +
         "] \x1b[0;35m? ";
}

std::string DestinationQuestion() {
  return "\x1b[35mWhat is the destination sector? ";
}

std::string MoveQuestion(int sector) {
  return "\x1b[35mTo which Sector \x1b[1;33m[" + std::to_string(sector) + "] \x1b[0;35m? ";
}

std::string Spinner() {
  const std::string text = "Computing shortest path...";
  // One backspace per character takes the cursor back to the start of the text; the blanks after
  // "Computed." wipe what is left of the longer first text.
  return "\x1b[1;5;34m" + text + std::string(text.size(), '\b') +
         "\x1b[0m\x1b[1;34mComputed.                      ";
}

std::string CourseHeading(const std::vector<std::uint16_t>& path) {
  // A path counts its start sector too, so five sectors make 4 hops; the same number is printed as
  // the turns.
  const std::string hops = std::to_string(path.empty() ? 0 : path.size() - 1);
  return "\x1b[32mThe shortest path \x1b[35m(" + hops + " hops, " + hops +
         " turns)\x1b[32m from sector \x1b[1;33m" + std::to_string(path.front()) +
         "\x1b[0;32m to sector \x1b[1;33m" + std::to_string(path.back()) +
         "\x1b[0;32m is\x1b[1;33m:";
}

std::vector<std::string> CourseLines(const GameWorld& world,
                                     const std::vector<std::uint16_t>& path) {
  std::vector<std::string> lines;
  if (path.empty()) return lines;
  std::string line = "\x1b[33m" + Token(world, path[0]);
  std::size_t width = Token(world, path[0]).size();
  for (std::size_t i = 1; i < path.size(); ++i) {
    const std::size_t piece = 3 + Token(world, path[i]).size();
    // The 2 keeps room for the " >" that closes a broken line. At width 70 a token of 6 characters
    // is a piece of 9, and 70 + 9 + 2 = 81 breaks the line; a token of 3 gives 78 and stays.
    if (width + piece + 2 > kScreenWidth) {
      lines.push_back(line + "\x1b[33m >");
      line = "\x1b[1m" + ColouredToken(world, path[i]);
      // A continued line starts with a blank and the token but no " >", two columns less than the
      // piece.
      width = piece - 2;
      continue;
    }
    line += "\x1b[1;33m >" + ColouredToken(world, path[i]);
    width += piece;
  }
  lines.push_back(line);
  return lines;
}

std::string Coloured(std::string_view text) {
  std::string line = "\x1b[32m";
  for (const char c : text) {
    // The codes around each colon separate it from its neighbours in the byte stream, and the
    // second one returns to the green of the line.
    if (c == ':') {
      line += "\x1b[1;33m:\x1b[0;32m";
    } else {
      line += c;
    }
  }
  return line;
}

std::vector<std::string> InterrogationMenu() {
  return {"",
          "Interrogation Modes",
          "",
          "<I> Warp Display",
          "<R> Port Report",
          "<F> Warp Route",
          "<E> Explored Sectors",
          "<U> Unexplored Sectors",
          "<S> Set Avoid",
          "<C> Clear Avoid",
          "<?> Menu",
          "<Q> Quit",
          ""};
}

std::vector<std::string> WarpDisplayLines(const GameWorld& world) {
  std::vector<std::string> lines;
  for (int s = 1; s <= world.sectorCount; ++s) {
    if (world.explored[s]) lines.push_back(CimSectorLine(s, world.warps[s]));
  }
  return lines;
}

std::vector<std::string> PortReportLines(const GameWorld& world) {
  std::vector<std::string> lines;
  for (int s = 1; s <= world.sectorCount; ++s) {
    // A sector without a port gives no line, nor does an unexplored one. The blank added at the
    // end is not part of what CimPortLine returns.
    if (world.explored[s] && world.ports[s]) lines.push_back(CimPortLine(s, *world.ports[s]) + " ");
  }
  return lines;
}

std::vector<std::string> SettingsMenu() {
  return {"",
          "<Set ANSI and misc settings>",
          "",
          "<1> Toggle ANSI graphics",
          "<2> Set animation display",
          "<Q> Quit",
          ""};
}

}  // namespace nvq::current_server
