#pragma once

#include <optional>
#include <string>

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

// The same from this process's environment and /proc/self/exe.
ProgramDirInputs ProgramDirInputsFromEnvironment(const char* argv0);

}  // namespace nvq
