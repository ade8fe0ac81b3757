#pragma once

#include <memory>
#include <ostream>
#include <string>

#include "platform/clock.h"
#include "platform/file_system.h"
#include "universe/ems_page_service.h"
#include "universe/sector_store.h"

namespace nvq {

// What every subcommand works with. Errors go to err as "nvq-cli: <file>: <reason>" and set
// exitCode to 1; nothing is written after an error.
struct CliContext {
  CliContext(std::ostream& outStream, std::ostream& errStream, FileSystem& fileSystem,
             Clock& clockToUse = RealClock());

  std::ostream& out;
  std::ostream& err;
  FileSystem& fs;
  Clock& clock;
  EmsPageService ems;
  int exitCode = 0;

  // A fresh universe, its pages obtained; null, reported, when the page service refuses them.
  [[nodiscard]] std::unique_ptr<SectorStore> NewStore();
  void Fail(const std::string& subject, const std::string& reason);
  // The universe of the database file at path, or a new empty one of sectors and ports when
  // there is no such file; null, reported, when it cannot be had or the file could not hold it.
  [[nodiscard]] std::unique_ptr<SectorStore> OpenOrCreate(const std::string& path, int sectors,
                                                          int ports);
  // As OpenOrCreate, and an existing file must have the size asked for on the command line
  // (sectorsGiven, portsGiven): a size that would otherwise be ignored in silence is refused.
  [[nodiscard]] std::unique_ptr<SectorStore> OpenOrCreateSized(const std::string& path, int sectors,
                                                               int ports, bool sectorsGiven,
                                                               bool portsGiven);
  // A new empty universe of sectors and ports, to be saved to path: null, reported, when the
  // file could not hold it (WhyCannotHold) or the universe cannot be had.
  [[nodiscard]] std::unique_ptr<SectorStore> CreateFor(const std::string& path, int sectors,
                                                       int ports);
  // Why the database file at path could not hold a universe of sectors and ports; empty when it
  // can: an .nvqdb holds any universe, a .dtb only its own sizes.
  std::string WhyCannotHold(const std::string& path, int sectors, int ports) const;
  // Loads path into store; on failure reports it and returns false.
  [[nodiscard]] bool Load(const std::string& path, SectorStore& store);
  // Saves store to path; on failure reports it and returns false.
  bool Save(const std::string& path, SectorStore& store);
  // Saves what changed since store was loaded from or saved to path (SaveChanges): a small
  // commit for an .nvqdb, the whole file for a .dtb; on failure reports it and returns false.
  bool SaveChanges(const std::string& path, SectorStore& store);
  // Locks the database at path for a command that changes it; the lock is held while the
  // result lives. On failure reports it and returns none.
  std::unique_ptr<FileLock> LockForChange(const std::string& path);
};

}  // namespace nvq
