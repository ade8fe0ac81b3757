/*
 * Picks the program's directory from three environment values and creates it on demand.
 * ProgramDirPath only joins strings; the environment and the file system are touched by the
 * functions around it.
 */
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

std::string ProgramDirPath(const ProgramDirInputs& inputs) {
  // NVQ_HOME names the directory itself, so no "nvq/" is added to it.
  if (inputs.nvqHome) return WithSlash(*inputs.nvqHome);
  // With only HOME set to "/h" the result is "/h/.local/share/nvq/"; with nothing set it is
  // relative, "./.local/share/nvq/".
  const std::string data = inputs.xdgDataHome
                               ? WithSlash(*inputs.xdgDataHome)
                               : WithSlash(inputs.home.value_or(".")) + ".local/share/";
  return data + "nvq/";
}

std::optional<std::string> ResolveProgramDir(const ProgramDirInputs& inputs, FileSystem& fs) {
  const std::string dir = ProgramDirPath(inputs);
  // Creation is tried only when the directory is not there yet.
  if (!fs.IsDirectory(dir) && !fs.CreateDirectories(dir)) return std::nullopt;
  return dir;
}

ProgramDirInputs ProgramDirInputsFromEnvironment(Environment& env) {
  ProgramDirInputs inputs;
  inputs.nvqHome = NonEmptyVariable(env, "NVQ_HOME");
  inputs.xdgDataHome = NonEmptyVariable(env, "XDG_DATA_HOME");
  inputs.home = NonEmptyVariable(env, "HOME");
  return inputs;
}

}  // namespace nvq
