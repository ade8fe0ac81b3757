#include "settings/program_dir.h"

namespace nvq {
namespace {
std::string WithSlash(std::string dir) {
  if (dir.empty() || dir.back() != '/') dir += '/';
  return dir;
}

std::optional<std::string> NonEmptyVariable(Environment& env, const char* name) {
  std::optional<std::string> value = env.Variable(name);
  if (value && value->empty()) return std::nullopt;
  return value;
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

ProgramDirInputs ProgramDirInputsFromEnvironment(Environment& env, const char* argv0) {
  ProgramDirInputs inputs;
  inputs.nvqHome = NonEmptyVariable(env, "NVQ_HOME");
  inputs.xdgDataHome = NonEmptyVariable(env, "XDG_DATA_HOME");
  inputs.home = NonEmptyVariable(env, "HOME");
  inputs.executablePath = env.ExecutablePath();
  if (inputs.executablePath.empty() && argv0 != nullptr) inputs.executablePath = argv0;
  return inputs;
}

}  // namespace nvq
