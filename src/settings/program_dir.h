#pragma once

#include <optional>
#include <string>

#include "platform/environment.h"
#include "platform/file_system.h"

namespace nvq {

struct ProgramDirInputs {
  std::optional<std::string> nvqHome;      // NVQ_HOME
  std::optional<std::string> xdgDataHome;  // XDG_DATA_HOME
  std::optional<std::string> home;         // HOME
};

// The directory of the options file and the databases, always with a trailing slash: NVQ_HOME
// if set, else $XDG_DATA_HOME/nvq/ (default ~/.local/share/nvq/). Never the executable's own
// directory, which a rebuild or a reinstall may wipe.
std::string ProgramDirPath(const ProgramDirInputs& inputs);
// The same, created when missing; nullopt when it cannot be created.
std::optional<std::string> ResolveProgramDir(const ProgramDirInputs& inputs, FileSystem& fs);

// The inputs from the process's environment; empty variables count as unset.
ProgramDirInputs ProgramDirInputsFromEnvironment(Environment& env);

}  // namespace nvq
