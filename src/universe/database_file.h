#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "base/result.h"
#include "platform/file_system.h"
#include "universe/sector_store.h"

namespace nvq {

enum class DatabaseStatus {
  kOk,
  kCannotOpen,   // the file could not be opened (or created): the caller stays silent
  kInvalid,      // the file is not a database NVQ can load, or the universe has no pages for
                 // it; the universe is untouched
  kWriteFailed,  // saving failed; the file on disk is as it was
};

// The largest database: the header, five blocks of sectors, 2000 ports and 75 areas with their
// counts. A larger file is refused unread.
inline constexpr std::size_t kMaxDatabaseBytes =
    sizeof(UniverseHeader) + kLargestDtbSectorCount * sizeof(SectorRecord) + sizeof(std::uint16_t) +
    kLargestDtbPortCapacity * sizeof(PortRecord) + sizeof(std::uint16_t) +
    kMaxAreas * sizeof(AreaRecord);

// Whether a database file of this format holds a universe of these counts: 1000, 2000, 3000,
// 4000 or 5000 sectors and room for 1000 or 2000 ports.
bool FitsDtb(std::uint16_t sectorCount, std::uint16_t maxPorts);
bool FitsDtb(const SectorStore& store);
// Why a universe of these counts does not fit such a file, in words for the user; empty when it
// fits.
std::string WhyNotDtb(std::uint16_t sectorCount, std::uint16_t maxPorts);
std::string WhyNotDtb(const SectorStore& store);

// The reason is given for kInvalid and kWriteFailed.
using DatabaseResult = Result<DatabaseStatus>;

// Checks the whole file before anything is replaced; on success the universe is the file's and
// DatabaseFile is path. Port records above PortCount are blank afterwards.
DatabaseResult LoadDatabase(FileSystem& fs, const std::string& path, SectorStore& store);
// Writes the universe in the database format, safely; on success DatabaseFile is path. A universe
// that does not fit the format (FitsDtb) is refused with kWriteFailed, nothing written.
DatabaseResult SaveDatabase(FileSystem& fs, const std::string& path, SectorStore& store);

// True when path is the universe's DatabaseFile and another program has changed or replaced that
// file since it was opened or saved, so that saving over it would lose that program's work.
bool ChangedOnDisk(FileSystem& fs, const SectorStore& store, const std::string& path);

// The bytes of the database format for the universe as it stands; the sectors of a store
// without its pages come out as zeros (SaveDatabase refuses such a store). A universe that does
// not fit the format comes out in the same layout with all its sectors, the last block in part:
// not a file to load, but the same summary of the universe.
std::string EncodeDatabase(SectorStore& store);
// A summary of those bytes: the same universe gives the same fingerprint, and a change to
// anything a database file holds a different one (but for a hash collision).
std::size_t UniverseFingerprint(SectorStore& store);

}  // namespace nvq
