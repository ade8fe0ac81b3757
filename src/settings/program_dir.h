#pragma once

#include <optional>
#include <string>

#include "platform/environment.h"
#include "platform/file_system.h"

namespace nvq {

struct ProgramDirInputs {
  std::optional<std::string> nvqHome;      // NVQ_HOME
  std::string executablePath;              // the program's own path
  std::optional<std::string> xdgDataHome;  // XDG_DATA_HOME
  std::optional<std::string> home;         // HOME
};

// The directory of the options file and the databases, always with a trailing slash: NVQ_HOME
// if set; else the executable's directory if it is writable; else $XDG_DATA_HOME/nvq/
// (default ~/.local/share/nvq/), created when missing.
std::string ResolveProgramDir(const ProgramDirInputs& inputs, FileSystem& fs);

// The same from the process's environment and its executable's path (argv0 when that is unknown).
ProgramDirInputs ProgramDirInputsFromEnvironment(Environment& env, const char* argv0);

}  // namespace nvq
