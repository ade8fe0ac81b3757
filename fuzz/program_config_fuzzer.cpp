// Reading nvq.toml. Whatever the file holds, the result is either its settings or the defaults
// with a message that names the file and a line.
#include <string>

#include "fuzz_support.h"
#include "settings/program_config.h"
#include "support/memory_file_system.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using nvq::fuzz::Require;
  nvq::test::MemoryFileSystem fs;
  const std::string path = "/home/nvq/nvq.toml";
  fs.Add(path, std::string(nvq::fuzz::Text(data, size)));

  const nvq::ProgramConfigResult result = nvq::LoadProgramConfig(fs, path);
  if (result.ok()) {
    Require(result.reason.empty(), "a file that is read has no message");
    return 0;
  }
  Require(result.reason.starts_with(path + ":"), "the message names the file");
  const nvq::ProgramConfig defaults;
  Require(result.config.print.command == defaults.print.command &&
              result.config.capture.stripAnsi == defaults.capture.stripAnsi,
          "a malformed file gives the defaults");
  return 0;
}
