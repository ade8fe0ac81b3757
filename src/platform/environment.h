#pragma once

#include <optional>
#include <string>

namespace nvq {

struct TerminalSize {
  int columns = 0;
  int rows = 0;
};

// What the program learns from the process it runs in: environment variables, whether its
// standard streams are terminals, the locale's character set and its own executable file.
class Environment {
 public:
  virtual ~Environment() = default;
  // The variable's value; nullopt when it is not set.
  virtual std::optional<std::string> Variable(const std::string& name) = 0;
  virtual bool StdinIsTerminal() = 0;
  virtual bool StdoutIsTerminal() = 0;
  // The size of the terminal on standard output; nullopt when it cannot tell.
  virtual std::optional<TerminalSize> StdoutTerminalSize() = 0;
  // The character set of the current locale, for example "UTF-8".
  virtual std::string Codeset() = 0;
  // The path of the running program's file; empty when it cannot tell.
  virtual std::string ExecutablePath() = 0;
};

// This process's environment. Stateless, shared by the whole program.
Environment& RealEnvironment();

}  // namespace nvq
