/*
 * Answers the program's questions about variables, terminals, screen size and codeset from public
 * fields, which a test can change at any time, even between two calls.
 */
#pragma once

#include <map>
#include <optional>
#include <string>

#include "platform/environment.h"

namespace nvq::test {

// An environment that says what the test sets.
class FakeEnvironment final : public Environment {
 public:
  std::map<std::string, std::string> variables;
  bool stdinTerminal = true;
  bool stdoutTerminal = true;
  std::optional<TerminalSize> size = TerminalSize{80, 25};
  std::string codeset = "UTF-8";

  std::optional<std::string> Variable(const std::string& name) override {
    // Looks up without inserting, so asking for an unset variable leaves the map unchanged; a
    // variable set to an empty text still counts as set.
    const auto it = variables.find(name);
    if (it == variables.end()) return std::nullopt;
    return it->second;
  }
  bool StdinIsTerminal() override { return stdinTerminal; }
  bool StdoutIsTerminal() override { return stdoutTerminal; }
  std::optional<TerminalSize> StdoutTerminalSize() override { return size; }
  std::string Codeset() override { return codeset; }
};

}  // namespace nvq::test
