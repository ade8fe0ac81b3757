/*
 * Decides whether the program can run here and reads the start sector from the command line. The
 * facts about the terminal are gathered first and judged separately, so the judgement itself
 * depends on its two arguments and not on the process. The first failed check gives the refusal,
 * and later ones are not reached.
 */
#include "app/startup.h"

#include "universe/text_helpers.h"

namespace nvq {
namespace {
constexpr int kNeededColumns = 80;
constexpr int kNeededRows = 25;
// The refusal text below spells out 5, and 80x25 likewise, so a change to these constants needs
// the texts changed too.
constexpr std::uint16_t kPagesForLargestUniverse = 5;
}  // namespace

TerminalFacts TerminalFactsFromProcess(Environment& env) {
  TerminalFacts facts;
  facts.stdinIsTerminal = env.StdinIsTerminal();
  facts.stdoutIsTerminal = env.StdoutIsTerminal();
  facts.term = env.Variable("TERM");
  // The size is asked for only when output is a terminal. If it cannot be learned, both figures
  // stay 0 and the size check refuses the terminal.
  if (facts.stdoutIsTerminal) {
    if (const std::optional<TerminalSize> size = env.StdoutTerminalSize()) {
      facts.columns = size->columns;
      facts.rows = size->rows;
    }
  }
  return facts;
}

std::optional<Refusal> StartupRefusal(const TerminalFacts& terminal, const EmsPageService& ems) {
  constexpr const char* kNoTerminal = "EGA/VGA only!";
  // Comes before the size check; otherwise redirected output would be reported as a terminal of
  // 0x0.
  if (!terminal.stdinIsTerminal || !terminal.stdoutIsTerminal) {
    return Refusal{kNoTerminal, "nvq: standard input and output must be a terminal."};
  }
  // Must precede the next two checks, which read the value inside the optional.
  if (!terminal.term) return Refusal{kNoTerminal, "nvq: TERM is not set"};
  if (terminal.term->empty()) return Refusal{kNoTerminal, "nvq: TERM is empty"};
  if (*terminal.term == "dumb") {
    return Refusal{kNoTerminal, "nvq: TERM is dumb, a terminal without cursor control"};
  }
  // One short side is enough to refuse: 79x50 fails on its columns, while exactly 80x25 passes.
  if (terminal.columns < kNeededColumns || terminal.rows < kNeededRows) {
    return Refusal{"Works in EGA and VGA 80x25 modes only.",
                   "nvq: this terminal is " + std::to_string(terminal.columns) + "x" +
                       std::to_string(terminal.rows) + "; NVQ needs at least 80x25."};
  }
  if (!ems.EmsPresent()) {
    return Refusal{"EMS is not installed!",
                   "nvq: NVQ_EMS_PAGES is none: no memory for the sectors"};
  }
  // Four free pages are refused and five are accepted.
  if (ems.EmsFreePages() < kPagesForLargestUniverse) {
    return Refusal{"Not enough EMS available!", "nvq: NVQ_EMS_PAGES gives " +
                                                    std::to_string(ems.EmsFreePages()) +
                                                    " pages; NVQ needs at least 5."};
  }
  return std::nullopt;
}

std::string HelpText(const std::string& programDir) {
  return "Usage: nvq [/S<sector>] [--help] [--version]\n"
         "\n"
         "The full-screen NVQ: a database of the game's universe, filled from captured sessions\n"
         "and CIM reports, with its lists, routes, tunnels, trade pairs and regional map.\n"
         "\n"
         "  /S<sector>  start sector (1..5000, default 1)\n"
         "  --help      print this text and exit\n"
         "  --version   print the version and exit\n"
         "\n"
         "Needs a terminal of at least 80x25. F10 or Alt and a menu's hot letter open the menus,\n"
         "F1 shows the keys of where you are, Alt+X ends the program.\n"
         "\n"
         "Databases and options live in " +
         programDir +
         "\n"
         "(NVQ_HOME if set, else $XDG_DATA_HOME/nvq/, by default ~/.local/share/nvq/).\n";
}

std::uint16_t StartSectorFromArguments(const std::vector<std::string>& arguments,
                                       std::uint16_t sectorCount) {
  std::uint16_t start = 1;
  for (const std::string& argument : arguments) {
    // The length test comes first, so the two characters may be read. A bare "/S" gets through
    // with an empty number and gives 1.
    if (argument.size() < 2 || argument[0] != '/' || (argument[1] != 'S' && argument[1] != 's')) {
      continue;
    }
    // Kept as int for the range test and narrowed only once it is known to fit.
    const int value = TextToInt(std::string_view(argument).substr(2));
    // A bad value resets the start to 1 instead of keeping an earlier good one: with 5000 sectors,
    // "/S12" followed by "/S9999" gives 1.
    start = (value <= 0 || value > sectorCount) ? 1 : static_cast<std::uint16_t>(value);
  }
  return start;
}

}  // namespace nvq
