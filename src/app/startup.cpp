#include "app/startup.h"

#include "universe/text_helpers.h"

namespace nvq {
namespace {
constexpr int kNeededColumns = 80;
constexpr int kNeededRows = 25;
constexpr std::uint16_t kPagesForLargestUniverse = 5;
}  // namespace

TerminalFacts TerminalFactsFromProcess(Environment& env) {
  TerminalFacts facts;
  facts.stdinIsTerminal = env.StdinIsTerminal();
  facts.stdoutIsTerminal = env.StdoutIsTerminal();
  facts.term = env.Variable("TERM");
  if (facts.stdoutIsTerminal) {
    if (const std::optional<TerminalSize> size = env.StdoutTerminalSize()) {
      facts.columns = size->columns;
      facts.rows = size->rows;
    }
  }
  return facts;
}

std::optional<std::string> StartupRefusal(const TerminalFacts& terminal,
                                          const EmsPageService& ems) {
  if (!terminal.stdinIsTerminal || !terminal.stdoutIsTerminal || !terminal.term ||
      terminal.term->empty() || *terminal.term == "dumb") {
    return "EGA/VGA only!";
  }
  if (terminal.columns < kNeededColumns || terminal.rows < kNeededRows) {
    return "Works in EGA and VGA 80x25 modes only.";
  }
  if (!ems.EmsPresent()) return "EMS is not installed!";
  if (ems.EmsFreePages() < kPagesForLargestUniverse) return "Not enough EMS available!";
  return std::nullopt;
}

std::uint16_t StartSectorFromArguments(const std::vector<std::string>& arguments,
                                       std::uint16_t sectorCount) {
  std::uint16_t start = 1;
  for (const std::string& argument : arguments) {
    if (argument.size() < 2 || argument[0] != '/' || (argument[1] != 'S' && argument[1] != 's')) {
      continue;
    }
    const int value = TextToInt(std::string_view(argument).substr(2));
    start = (value <= 0 || value > sectorCount) ? 1 : static_cast<std::uint16_t>(value);
  }
  return start;
}

}  // namespace nvq
