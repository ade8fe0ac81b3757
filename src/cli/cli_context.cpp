/*
 * Gives the subcommands their stores, files and locks, and turns a failure into one line on err
 * and exit code 1. Load, Save and LockForChange report for themselves, so a caller only has to
 * stop. Stores are built on the ems member and must not outlive the context.
 */
#include "cli/cli_context.h"

#include "universe/database_file.h"
#include "universe/database_lock.h"

namespace nvq {
namespace {
constexpr std::uint16_t kCliPages = 16;
}

CliContext::CliContext(std::ostream& outStream, std::ostream& errStream, FileSystem& fileSystem,
                       Clock& clockToUse)
    : out(outStream), err(errStream), fs(fileSystem), clock(clockToUse), ems(true, kCliPages) {}

std::unique_ptr<SectorStore> CliContext::NewStore() {
  auto store = std::make_unique<SectorStore>(ems);
  store->StoreInit();
  return store;
}

// This neither throws nor returns from the command; the caller does that. A caller may set another
// exit code afterwards.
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

std::unique_ptr<FileLock> CliContext::LockForChange(const std::string& path) {
  DatabaseLock locked = LockDatabase(fs, clock, path);
  if (!locked.ok()) Fail(path, locked.reason);
  return std::move(locked.lock);
}

}  // namespace nvq
