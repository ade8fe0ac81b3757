#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "base/result.h"
#include "platform/clock.h"
#include "platform/file_system.h"
#include "universe/database_status.h"
#include "universe/sector_store.h"
#include "universe/universe_image.h"

namespace nvq {

// The two kinds of database file. The kind of a file follows its name: ".nvqdb" (in any case)
// is the SQLite database, which holds a universe of any size; every other name is the .dtb, a
// flat file of 1000..5000 sectors.
enum class DatabaseKind { kDtb, kSqlite };
inline constexpr std::string_view kDtbExtension = ".dtb";
inline constexpr std::string_view kSqliteExtension = ".nvqdb";
DatabaseKind KindOfDatabase(std::string_view path);

// Whether a .dtb holds a universe of these counts: 1000, 2000, 3000, 4000 or 5000 sectors and
// room for 1000 or 2000 ports.
bool FitsDtb(std::uint16_t sectorCount, std::uint16_t maxPorts);
bool FitsDtb(const SectorStore& store);
// Why a universe of these counts does not fit a .dtb, in words for the user; empty when it fits.
std::string WhyNotDtb(std::uint16_t sectorCount, std::uint16_t maxPorts);
std::string WhyNotDtb(const SectorStore& store);

// The largest .dtb: the header, five blocks of sectors, 2000 ports and 75 areas with their
// counts. A larger file is refused unread.
inline constexpr std::size_t kMaxDatabaseBytes =
    sizeof(UniverseHeader) + kLargestDtbSectorCount * sizeof(SectorRecord) + sizeof(std::uint16_t) +
    kLargestDtbPortCapacity * sizeof(PortRecord) + sizeof(std::uint16_t) +
    kMaxAreas * sizeof(AreaRecord);

// Loads a database of either kind. Checks the whole file before anything is replaced; on
// success the universe is the file's and DatabaseFile is path. Port records above PortCount are
// blank afterwards.
DatabaseResult LoadDatabase(FileSystem& fs, const std::string& path, SectorStore& store);
// Writes the whole universe to a database of either kind, safely; on success DatabaseFile is
// path. A universe that does not fit the .dtb is not saved as one. The clock dates the port
// figures that changed since the universe was loaded (the SQLite file keeps those dates).
DatabaseResult SaveDatabase(FileSystem& fs, const std::string& path, SectorStore& store,
                            Clock& clock);
DatabaseResult SaveDatabase(FileSystem& fs, const std::string& path, SectorStore& store);
// Saves what changed since the universe was last loaded from or saved to path: with an SQLite
// file, one small transaction of the records that differ (nothing when none does); a .dtb, or
// another file, is saved whole.
DatabaseResult SaveChanges(FileSystem& fs, const std::string& path, SectorStore& store,
                           Clock& clock);

// A database of either kind read into records without touching any universe.
struct [[nodiscard]] DatabaseImageResult : DatabaseResult {
  UniverseImage image;
};
DatabaseImageResult ReadDatabaseImage(FileSystem& fs, const std::string& path);
// Makes the file at path hold image, safely, with the ports' times as image.learned gives them.
DatabaseResult WriteDatabaseImage(FileSystem& fs, const std::string& path,
                                  const UniverseImage& image);
// Replaces the universe by image; refused, changing nothing, when the store cannot hold it.
DatabaseResult ApplyImage(const UniverseImage& image, SectorStore& store);

// True when path is the universe's DatabaseFile and another program has changed or replaced that
// file since it was opened or saved, so that saving over it would lose that program's work.
bool ChangedOnDisk(FileSystem& fs, const SectorStore& store, const std::string& path);

// The bytes of the .dtb format for the universe as it stands; the sectors of a store
// without its pages come out as zeros (SaveDatabase refuses such a store). A universe that does
// not fit the format comes out in the same layout with all its sectors: not a file to load, but
// the same summary of the universe.
std::string EncodeDatabase(SectorStore& store);
// A summary of those bytes: the same universe gives the same fingerprint, and a change to
// anything a database file holds a different one (but for a hash collision).
std::size_t UniverseFingerprint(SectorStore& store);

}  // namespace nvq
