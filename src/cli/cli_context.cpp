#include "cli/cli_context.h"

#include "universe/database_file.h"
#include "universe/database_lock.h"
#include "universe/new_database.h"

namespace nvq {
namespace {
constexpr std::uint16_t kCliPages = 16;
}

CliContext::CliContext(std::ostream& outStream, std::ostream& errStream, FileSystem& fileSystem,
                       Clock& clockToUse)
    : out(outStream), err(errStream), fs(fileSystem), clock(clockToUse), ems(true, kCliPages) {}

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

std::unique_ptr<SectorStore> CliContext::OpenOrCreate(const std::string& path, int sectors,
                                                      int ports) {
  auto store = NewStore();
  if (!store) return nullptr;
  if (!fs.FileSize(path).has_value()) {
    CreateNewDatabase(*store, sectors / 1000 - 1, ports / 1000 - 1);
    return store;
  }
  if (!Load(path, *store)) return nullptr;
  return store;
}

std::unique_ptr<SectorStore> CliContext::OpenOrCreateSized(const std::string& path, int sectors,
                                                           int ports, bool sectorsGiven,
                                                           bool portsGiven) {
  const bool existed = fs.FileSize(path).has_value();
  auto store = OpenOrCreate(path, sectors, ports);
  if (!store || !existed) return store;
  if (sectorsGiven && sectors != store->SectorCount()) {
    Fail("--sectors " + std::to_string(sectors),
         path + " has " + std::to_string(store->SectorCount()) + " sectors");
    return nullptr;
  }
  if (portsGiven && ports != store->MaxPorts()) {
    Fail("--ports " + std::to_string(ports),
         path + " has room for " + std::to_string(store->MaxPorts()) + " ports");
    return nullptr;
  }
  return store;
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
