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

  // A fresh universe, its pages obtained.
  std::unique_ptr<SectorStore> NewStore();
  void Fail(const std::string& subject, const std::string& reason);
  // Loads path into store; on failure reports it and returns false.
  bool Load(const std::string& path, SectorStore& store);
  bool Save(const std::string& path, SectorStore& store);
  // Locks the database at path for a command that changes it; the lock is held while the
  // result lives. On failure reports it and returns none.
  std::unique_ptr<FileLock> LockForChange(const std::string& path);
};

}  // namespace nvq
