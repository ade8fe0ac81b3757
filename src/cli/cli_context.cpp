/*
 * Makes, loads, locks and saves universes for the subcommands, turning a failure into a line on
 * err and exit code 1. A store comes from NewStore, is filled by Load or CreateNewUniverse, and
 * reaches the disk only through Save or SaveChanges, so a new universe stays in memory until its
 * caller saves it. A null or false result means the error is already reported, and the caller has
 * only to return.
 */
#include "cli/cli_context.h"

#include "universe/database_file.h"
#include "universe/database_lock.h"
#include "universe/new_database.h"

namespace nvq {
namespace {
// The page service is built with the context, before the size of any universe is known, so it is
// given the sector table's upper figure.
constexpr std::uint16_t kCliPages = SectorTable::kMostPages;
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

// Only reports and sets the exit code; control comes back, so the caller must leave by itself.
void CliContext::Fail(const std::string& subject, const std::string& reason) {
  err << "nvq-cli: " << subject << ": " << reason << "\n";
  exitCode = 1;
}

std::unique_ptr<SectorStore> CliContext::OpenOrCreate(const std::string& path, int sectors,
                                                      int ports) {
  if (!fs.FileSize(path).has_value()) return CreateFor(path, sectors, ports);
  auto store = NewStore();
  if (!store) return nullptr;
  if (!Load(path, *store)) return nullptr;
  return store;
}

std::unique_ptr<SectorStore> CliContext::OpenOrCreateSized(const std::string& path, int sectors,
                                                           int ports, bool sectorsGiven,
                                                           bool portsGiven) {
  const bool existed = fs.FileSize(path).has_value();
  auto store = OpenOrCreate(path, sectors, ports);
  // A store just created was built from these very sizes, so only one loaded from an existing file
  // is compared.
  if (!store || !existed) return store;
  // With --sectors 3000 and a file of 5000 sectors this fails; without the option the default in
  // sectors is not compared, and a file of any size opens.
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

std::unique_ptr<SectorStore> CliContext::CreateFor(const std::string& path, int sectors,
                                                   int ports) {
  // Asked before NewStore, so a refused size obtains no pages.
  if (const std::string why = WhyCannotHold(path, sectors, ports); !why.empty()) {
    Fail(path, why);
    return nullptr;
  }
  auto store = NewStore();
  if (!store) return nullptr;
  const BasicResult created = CreateNewUniverse(*store, sectors, ports);
  if (!created.ok()) {
    Fail(path, created.reason);
    return nullptr;
  }
  return store;
}

std::string CliContext::WhyCannotHold(const std::string& path, int sectors, int ports) const {
  // Must precede the casts below: 66536 would narrow to 1000 there and be judged as that size.
  if (sectors < 1 || sectors > kMaxSectorCount || ports < 1 || ports > kMaxPortCapacity) {
    return "a universe has 1.." + std::to_string(kMaxSectorCount) + " sectors and room for 1.." +
           std::to_string(kMaxPortCapacity) + " ports";
  }
  if (KindOfDatabase(path) == DatabaseKind::kSqlite) return {};
  return WhyNotDtb(static_cast<std::uint16_t>(sectors), static_cast<std::uint16_t>(ports));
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

bool CliContext::SaveChanges(const std::string& path, SectorStore& store) {
  // The qualifier is needed: a plain SaveChanges would find this two-argument member and hide the
  // namespace function.
  const DatabaseResult result = nvq::SaveChanges(fs, path, store, clock);
  if (!result.ok()) Fail(path, "cannot be saved: " + result.reason);
  return result.ok();
}

std::unique_ptr<FileLock> CliContext::LockForChange(const std::string& path) {
  DatabaseLock locked = LockDatabase(fs, clock, path);
  if (!locked.ok()) Fail(path, locked.reason);
  // Reached after a failure too; callers test only the pointer, not the exit code.
  return std::move(locked.lock);
}

}  // namespace nvq
