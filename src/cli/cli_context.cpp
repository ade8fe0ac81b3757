#include "cli/cli_context.h"

#include "universe/database_file.h"

namespace nvq {
namespace {
constexpr std::uint16_t kCliPages = 16;
}

CliContext::CliContext(std::ostream& outStream, std::ostream& errStream, FileSystem& fileSystem)
    : out(outStream), err(errStream), fs(fileSystem), ems(true, kCliPages) {}

std::unique_ptr<SectorStore> CliContext::NewStore() {
  auto store = std::make_unique<SectorStore>(ems);
  if (!store->StoreInit()) {
    err << "nvq-cli: Not enough EMS available!\n";
    exitCode = 1;
    return nullptr;
  }
  return store;
}

void CliContext::Fail(const std::string& subject, const std::string& reason) {
  err << "nvq-cli: " << subject << ": " << reason << "\n";
  exitCode = 1;
}

bool CliContext::Load(const std::string& path, SectorStore& store) {
  const DatabaseResult result = LoadDatabase(fs, path, store);
  if (!result.ok()) Fail(path, result.reason);
  return result.ok();
}

bool CliContext::Save(const std::string& path, SectorStore& store) {
  const DatabaseResult result = SaveDatabase(fs, path, store);
  if (!result.ok()) Fail(path, "cannot be saved: " + result.reason);
  return result.ok();
}

}  // namespace nvq
