#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/file_system.h"
#include "universe/sector_store.h"

namespace nvq {

enum class DatabaseStatus {
  kOk,
  kCannotOpen,   // the file could not be opened (or created): the caller stays silent
  kInvalid,      // the file is not a database NVQ can load; the universe is untouched
  kWriteFailed,  // saving failed; the file on disk is as it was
};

// The largest database: the header, five blocks of sectors, 2000 ports and 75 areas with their
// counts. A larger file is refused unread.
inline constexpr std::size_t kMaxDatabaseBytes =
    sizeof(UniverseHeader) + kMaxSectorCount * sizeof(SectorRecord) + sizeof(std::uint16_t) +
    kMaxPortCapacity * sizeof(PortRecord) + sizeof(std::uint16_t) + kMaxAreas * sizeof(AreaRecord);

struct DatabaseResult {
  DatabaseStatus status = DatabaseStatus::kOk;
  std::string reason;  // for kInvalid and kWriteFailed: why, in words a user can read
  bool ok() const { return status == DatabaseStatus::kOk; }
};

// Checks the whole file before anything is replaced; on success the universe is the file's and
// DatabaseFile is path. Port records above PortCount are blank afterwards.
DatabaseResult LoadDatabase(FileSystem& fs, const std::string& path, SectorStore& store);
// Writes the universe in the database format, safely; on success DatabaseFile is path.
DatabaseResult SaveDatabase(FileSystem& fs, const std::string& path, SectorStore& store);

// True when path is the universe's DatabaseFile and another program has changed or replaced that
// file since it was opened or saved, so that saving over it would lose that program's work.
bool ChangedOnDisk(FileSystem& fs, const SectorStore& store, const std::string& path);

// The bytes of the database format for the universe as it stands.
std::string EncodeDatabase(SectorStore& store);
// A summary of those bytes: the same universe gives the same fingerprint, and a change to
// anything a database file holds a different one (but for a hash collision).
std::size_t UniverseFingerprint(SectorStore& store);

}  // namespace nvq
