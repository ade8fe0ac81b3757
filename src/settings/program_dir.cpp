#include "settings/program_dir.h"

#include <unistd.h>

#include <cstdlib>

namespace nvq {
namespace {
std::string WithSlash(std::string dir) {
  if (dir.empty() || dir.back() != '/') dir += '/';
  return dir;
}

std::optional<std::string> Env(const char* name) {
  const char* value = std::getenv(name);
  if (value == nullptr || *value == '\0') return std::nullopt;
  return std::string(value);
}
}  // namespace

std::string ResolveProgramDir(const ProgramDirInputs& inputs, FileSystem& fs) {
  if (inputs.nvqHome) return WithSlash(*inputs.nvqHome);
  const std::size_t slash = inputs.executablePath.rfind('/');
  if (slash != std::string::npos) {
    const std::string dir = inputs.executablePath.substr(0, slash + 1);
    if (fs.IsWritableDirectory(dir)) return dir;
  }
  std::string data;
  if (inputs.xdgDataHome) {
    data = WithSlash(*inputs.xdgDataHome);
  } else {
    data = WithSlash(inputs.home.value_or(".")) + ".local/share/";
  }
  const std::string dir = data + "nvq/";
  fs.CreateDirectories(dir);
  return dir;
}

ProgramDirInputs ProgramDirInputsFromEnvironment(const char* argv0) {
  ProgramDirInputs inputs;
  inputs.nvqHome = Env("NVQ_HOME");
  inputs.xdgDataHome = Env("XDG_DATA_HOME");
  inputs.home = Env("HOME");
  char buffer[4096];
  const ssize_t n = ::readlink("/proc/self/exe", buffer, sizeof buffer - 1);
  if (n > 0) {
    inputs.executablePath.assign(buffer, static_cast<std::size_t>(n));
  } else if (argv0 != nullptr) {
    inputs.executablePath = argv0;
  }
  return inputs;
}

}  // namespace nvq
