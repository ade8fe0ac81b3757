#pragma once

#include <string>
#include <vector>

namespace nvq {

// The whole run of the full-screen program: --help and --version, the start-up checks (a
// refusal is one line on standard output and one on standard error that says what was found),
// the start sector from the arguments, the program's directory, then the application until the
// user quits. Returns the exit code.
int RunNvq(const std::vector<std::string>& arguments);

}  // namespace nvq
