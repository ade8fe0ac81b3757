#include "app/startup.h"

#include <sys/ioctl.h>
#include <unistd.h>

#include <cstdlib>

#include "universe/text_helpers.h"

namespace nvq {
namespace {
constexpr int kNeededColumns = 80;
constexpr int kNeededRows = 25;
constexpr std::uint16_t kPagesForLargestUniverse = 5;
}  // namespace

TerminalFacts TerminalFactsFromProcess() {
  TerminalFacts facts;
  facts.stdinIsTerminal = ::isatty(STDIN_FILENO) == 1;
  facts.stdoutIsTerminal = ::isatty(STDOUT_FILENO) == 1;
  if (const char* term = std::getenv("TERM")) facts.term = term;
  winsize size{};
  if (facts.stdoutIsTerminal && ::ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0) {
    facts.columns = size.ws_col;
    facts.rows = size.ws_row;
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
