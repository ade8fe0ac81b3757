#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/environment.h"
#include "universe/ems_page_service.h"

namespace nvq {

// What start-up learns of the terminal before any window exists.
struct TerminalFacts {
  bool stdinIsTerminal = false;
  bool stdoutIsTerminal = false;
  std::optional<std::string> term;  // TERM, unset when nullopt
  int columns = 0;
  int rows = 0;
};

TerminalFacts TerminalFactsFromProcess(Environment& env);

// Why the program cannot run here: the line for standard output, and for standard error one
// that says what was found ("nvq: TERM is not set").
struct Refusal {
  std::string line;
  std::string found;
  bool operator==(const std::string& text) const { return line == text; }
};

// The refusal, in the order of the checks: the terminal, its size, then the page service.
// nullopt when everything is in place.
std::optional<Refusal> StartupRefusal(const TerminalFacts& terminal, const EmsPageService& ems);

// What --help prints: the command line, the keys to start with and the directory in use.
std::string HelpText(const std::string& programDir);

// StartSector from the arguments after the program name: "/S<n>" or "/s<n>"; a value that is 0,
// not a number or above sectorCount gives 1; the last such argument wins; others are ignored.
std::uint16_t StartSectorFromArguments(const std::vector<std::string>& arguments,
                                       std::uint16_t sectorCount);

}  // namespace nvq
