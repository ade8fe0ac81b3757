#pragma once

#include <sstream>
#include <string>
#include <vector>

#include "cli/cli_app.h"
#include "platform/file_system.h"

namespace nvq::test {

// One run of nvq-cli in the test's process: its exit code and what it printed.
struct CliRun {
  int code;
  std::string out;
  std::string err;
};

inline CliRun Cli(const std::vector<std::string>& args) {
  std::ostringstream out;
  std::ostringstream err;
  const int code = RunCli(args, out, err, RealFileSystem());
  return {code, out.str(), err.str()};
}

}  // namespace nvq::test
