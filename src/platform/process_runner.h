#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace nvq {

// How a program run ended.
struct [[nodiscard]] ProcessResult {
  bool started = false;     // false: the program could not be started; error says why
  bool exited = false;      // it ended by itself (not by a signal)
  int exitCode = -1;        // when exited
  int signal = 0;           // when it was ended by a signal
  std::string error;        // when not started, or when its input could not be written
  std::string errorOutput;  // the start of what it wrote to its standard error
  bool ok() const { return started && exited && exitCode == 0 && error.empty(); }
};

// Every program the application starts goes through this interface, so that tests can replace
// it. Programs are started directly, never through a shell.
class ProcessRunner {
 public:
  virtual ~ProcessRunner() = default;
  // Runs words[0] (looked up in PATH when it has no "/") with the other words as its
  // arguments, feeds input to its standard input, closes it and waits for the program to end.
  // Its standard output is discarded, so that it cannot write over a full-screen display.
  virtual ProcessResult Run(const std::vector<std::string>& words, std::string_view input) = 0;
};

// The words of a command text, separated by blanks and tabs. No quoting, no variables, no
// wildcards: every word is passed on as it stands.
std::vector<std::string> SplitCommandWords(std::string_view command);

// Why a run failed, in words for a message box; empty when it succeeded.
std::string DescribeProcessFailure(const std::string& program, const ProcessResult& result);

// Starts programs on this machine. Stateless, shared by the whole program.
ProcessRunner& RealProcessRunner();

}  // namespace nvq
