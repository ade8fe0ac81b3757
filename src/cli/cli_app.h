#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "platform/clock.h"
#include "platform/file_system.h"

namespace nvq {

// Runs nvq-cli with the arguments after the program name; returns the exit code.
int RunCli(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err,
           FileSystem& fs, Clock& clock = RealClock());

}  // namespace nvq
