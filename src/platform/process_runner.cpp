/*
 * Splits a command text into words before a run and puts a failed run into one line of text after
 * it.
 */
#include "platform/process_runner.h"

namespace nvq {

std::vector<std::string> SplitCommandWords(std::string_view command) {
  std::vector<std::string> words;
  std::size_t pos = 0;
  while (pos < command.size()) {
    // Skipping leading separators means that no empty word arises: "  lp  -d x " gives "lp", "-d"
    // and "x", and blank text gives no words at all.
    const std::size_t start = command.find_first_not_of(" \t", pos);
    if (start == std::string_view::npos) break;
    std::size_t end = command.find_first_of(" \t", start);
    if (end == std::string_view::npos) end = command.size();
    words.emplace_back(command.substr(start, end - start));
    pos = end;
  }
  return words;
}

namespace {
// Leading blank lines are skipped, so "\n\nno paper\nbye" gives "no paper"; text of nothing but
// white space gives an empty string.
std::string FirstLineOf(const std::string& text) {
  const std::size_t start = text.find_first_not_of(" \t\r\n");
  if (start == std::string::npos) return {};
  std::size_t end = text.find_first_of("\r\n", start);
  if (end == std::string::npos) end = text.size();
  return text.substr(start, end - start);
}
}  // namespace

std::string DescribeProcessFailure(const std::string& program, const ProcessResult& result) {
  if (result.ok()) return {};
  std::string reason;
  if (!result.started) {
    reason = program + " could not be started: " + result.error;
  } else if (!result.exited) {
    reason = program + " was ended by signal " + std::to_string(result.signal);
  } else if (result.exitCode != 0) {
    reason = program + " failed with exit code " + std::to_string(result.exitCode);
  } else {
    // Reached when the program exited with 0 but an error was recorded, such as input it did not
    // read to the end.
    reason = program + ": " + result.error;
  }
  const std::string said = FirstLineOf(result.errorOutput);
  if (!said.empty()) reason += " (" + said + ")";
  return reason;
}

}  // namespace nvq
