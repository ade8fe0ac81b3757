/*
 * Moves a whole universe between a SectorStore and a database file, with a UniverseImage as the
 * go-between. The file's extension picks the format: flat .dtb bytes are encoded and decoded here,
 * SQLite files go through the functions of sqlite_database.h. Loading reads and checks a complete
 * image before the store is touched; saving takes an image of the store, dates its port figures
 * and writes it. After a successful load or write from the store, Remember keeps the path, stamp,
 * image and generation in the store, and later calls to SaveChanges and ChangedOnDisk compare
 * against them.
 */
#include "universe/database_file.h"

#include <cctype>
#include <chrono>
#include <cstring>
#include <functional>

#include "universe/sqlite_database.h"

namespace nvq {
namespace {

template <typename T>
void Append(std::string& out, const T& value) {
  out.append(reinterpret_cast<const char*>(&value), sizeof(T));
}

// The counterpart of Append. On failure neither pos nor value changes. When pos is past the end
// the unsigned subtraction wraps to a huge number, and the second test is what catches that case.
template <typename T>
bool Take(const std::string& in, std::size_t& pos, T& value) {
  if (in.size() - pos < sizeof(T) || pos > in.size()) return false;
  std::memcpy(&value, in.data() + pos, sizeof(T));
  pos += sizeof(T);
  return true;
}

// The lower bound matters as well as the remainder: 0 is a multiple of the block size and would
// otherwise pass.
bool ValidDtbSectorCount(std::uint16_t count) {
  return count >= kSectorsPerBlock && count <= kLargestDtbSectorCount &&
         count % kSectorsPerBlock == 0;
}
bool ValidDtbPortCapacity(std::uint16_t ports) {
  return ports == 1000 || ports == kLargestDtbPortCapacity;
}

DatabaseResult Invalid(std::string reason) {
  return DatabaseResult{DatabaseStatus::kInvalid, std::move(reason)};
}

constexpr const char* kNoPages = "the universe's pages are not available";

std::string EncodeDtb(const UniverseImage& image) {
  std::string out;
  out.reserve(sizeof image.header + sizeof(SectorRecord) * image.sectors.size() + 4 +
              sizeof(PortRecord) * image.ports.size() + sizeof(AreaRecord) * image.areas.size());
  Append(out, image.header);
  for (const SectorRecord& rec : image.sectors) Append(out, rec);
  Append(out, static_cast<std::uint16_t>(image.ports.size()));
  for (const PortRecord& port : image.ports) Append(out, port);
  Append(out, static_cast<std::uint16_t>(image.areas.size()));
  for (const AreaRecord& area : image.areas) Append(out, area);
  return out;
}

// Each count is checked before it is used to step over its records, and the image is filled only
// after the last check, so a failed result carries no half-read universe.
DatabaseImageResult DecodeDtb(const std::string& bytes) {
  DatabaseImageResult out;
  const auto fail = [&out](std::string reason) {
    out.status = DatabaseStatus::kInvalid;
    out.reason = std::move(reason);
    return out;
  };
  std::size_t pos = 0;
  UniverseHeader header;
  if (!Take(bytes, pos, header)) return fail("not a database (too short for its header)");
  if (!ValidDtbSectorCount(header.SectorCount)) {
    return fail("not a database (sector count " + std::to_string(header.SectorCount) + ")");
  }
  if (!ValidDtbPortCapacity(header.MaxPorts)) {
    return fail("not a database (port capacity " + std::to_string(header.MaxPorts) + ")");
  }
  const std::size_t sectorsAt = pos;
  // The step may land past the end of a short file, so pos is compared with the size before the
  // next count is taken. The same holds after the ports.
  pos += header.SectorCount * sizeof(SectorRecord);
  std::uint16_t portCount = 0;
  if (pos > bytes.size() || !Take(bytes, pos, portCount)) return fail("truncated");
  if (portCount > header.MaxPorts) {
    return fail("not a database (" + std::to_string(portCount) + " ports, room for " +
                std::to_string(header.MaxPorts) + ")");
  }
  const std::size_t portsAt = pos;
  pos += portCount * sizeof(PortRecord);
  std::uint16_t areaCount = 0;
  if (pos > bytes.size() || !Take(bytes, pos, areaCount)) return fail("truncated");
  // Too many areas are cut off rather than refused, unlike too many ports. Records past the limit,
  // like any other trailing bytes, are ignored.
  if (areaCount > kMaxAreas) areaCount = kMaxAreas;
  const std::size_t areasAt = pos;
  // Cannot wrap, because the Take before it succeeded and so left pos within the bytes.
  if (bytes.size() - areasAt < areaCount * sizeof(AreaRecord)) return fail("truncated");

  UniverseImage& image = out.image;
  image.header = header;
  // The counts were checked above: a .dtb has at least one block of sectors.
  image.sectors.resize(header.SectorCount);
  std::memcpy(image.sectors.data(), bytes.data() + sectorsAt,
              header.SectorCount * sizeof(SectorRecord));
  image.ports.resize(portCount);
  // An empty vector may have no storage, which memcpy must not be given.
  if (portCount > 0) {
    std::memcpy(image.ports.data(), bytes.data() + portsAt, portCount * sizeof(PortRecord));
  }
  for (std::size_t i = 0; i < areaCount; ++i) {
    AreaRecord area;
    std::memcpy(&area, bytes.data() + areasAt + i * sizeof(AreaRecord), sizeof(AreaRecord));
    // The length byte comes straight from the file, so it is brought into range before View relies
    // on it.
    area.Name.ClampLength();
    AreaRecord clean = area;
    clean.Name.Set(area.Name.View());
    image.areas.push_back(clean);
  }
  return out;
}

DatabaseImageResult ReadDtb(FileSystem& fs, const std::string& path) {
  std::string bytes;
  DatabaseImageResult out;
  // A file that cannot be opened keeps its own status, so that callers can tell it from one that
  // opens but holds no usable database.
  switch (fs.ReadWhole(path, kMaxDatabaseBytes, bytes)) {
    case ReadStatus::kOk:
      return DecodeDtb(bytes);
    case ReadStatus::kCannotOpen:
      out.status = DatabaseStatus::kCannotOpen;
      out.reason = fs.WhyCannotOpen(path);
      return out;
    case ReadStatus::kReadError:
      out.status = DatabaseStatus::kInvalid;
      out.reason = "read error";
      return out;
    case ReadStatus::kTooLarge:
      break;
  }
  out.status = DatabaseStatus::kInvalid;
  out.reason = "not a database (larger than " + std::to_string(kMaxDatabaseBytes) + " bytes)";
  return out;
}

std::int64_t SecondsSince1970(Clock& clock) {
  return std::chrono::duration_cast<std::chrono::seconds>(clock.WallNow().time_since_epoch())
      .count();
}

// Class is left out of the comparison: a port whose class alone changes keeps the time its figures
// were learned.
bool SameFigures(const PortRecord& a, const PortRecord& b) {
  for (int j = 0; j < 3; ++j) {
    if (a.Amount[j] != b.Amount[j] || a.Percent[j] != b.Percent[j]) return false;
  }
  return a.Sector == b.Sector;
}

// The blank record shares the port's sector, so the answer depends on amounts and percentages
// alone; one that is not zero is enough.
bool HasFigures(const PortRecord& port) {
  const PortRecord none{port.Sector, port.Class, {}, {}};
  return !SameFigures(port, none);
}

// When each port's figures were learned: as the universe was loaded where they are unchanged,
// now where they changed or are new.
std::vector<std::int64_t> LearnedTimes(const UniverseImage& image, const SavedDatabase* saved,
                                       std::int64_t now) {
  std::vector<std::int64_t> learned(image.ports.size(), 0);
  for (std::size_t i = 0; i < image.ports.size(); ++i) {
    const PortRecord& port = image.ports[i];
    // Ports are matched by their place in the list, not by sector. A port beyond the saved list
    // counts as new, and one that has no figures and no saved match keeps the time 0.
    if (saved != nullptr && i < saved->image.ports.size() &&
        SameFigures(saved->image.ports[i], port)) {
      learned[i] = saved->image.LearnedAt(i);
    } else if (HasFigures(port)) {
      learned[i] = now;
    }
  }
  return learned;
}

// Call it only after the file was read or written in full, since the image becomes the base that
// later saves are compared with.
void Remember(FileSystem& fs, const std::string& path, SectorStore& store, UniverseImage image,
              std::int64_t generation) {
  store.DatabaseFile = path;
  store.DatabaseStamp = fs.Stamp(path);
  store.SavedContent =
      std::make_shared<const SavedDatabase>(SavedDatabase{path, std::move(image), generation});
}

// Only the SQLite writer uses base; a .dtb file is replaced as a whole. The generation is set for
// Remember, and is 0 for .dtb, which has no save counter.
DatabaseResult Write(FileSystem& fs, const std::string& path, const UniverseImage& image,
                     const SavedDatabase* base, std::int64_t& generation) {
  if (KindOfDatabase(path) == DatabaseKind::kSqlite) {
    return WriteSqliteDatabase(fs, path, image, base, generation);
  }
  if (!FitsDtb(image.header.SectorCount, image.header.MaxPorts)) {
    return DatabaseResult{DatabaseStatus::kWriteFailed,
                          WhyNotDtb(image.header.SectorCount, image.header.MaxPorts)};
  }
  std::string error;
  if (!fs.WriteWholeAtomic(path, EncodeDtb(image), error)) {
    return DatabaseResult{DatabaseStatus::kWriteFailed, error};
  }
  generation = 0;
  return {};
}

DatabaseResult Save(FileSystem& fs, const std::string& path, SectorStore& store, Clock& clock,
                    bool onlyChanges) {
  if (!store.Ready()) return DatabaseResult{DatabaseStatus::kWriteFailed, kNoPages};
  UniverseImage image = TakeImage(store);
  const SavedDatabase* saved = store.SavedContent.get();
  // Only a SQLite file that the store was last loaded from or saved to can be saved by changes.
  // For a .dtb file or another path this is false, and everything is written even when onlyChanges
  // is set.
  const bool sameFile =
      saved != nullptr && saved->path == path && KindOfDatabase(path) == DatabaseKind::kSqlite;
  if (onlyChanges && sameFile && SameUniverse(saved->image, image)) return {};
  image.learned = LearnedTimes(image, saved, SecondsSince1970(clock));
  std::int64_t generation = 0;
  const DatabaseResult result =
      Write(fs, path, image, onlyChanges && sameFile ? saved : nullptr, generation);
  // After a failed write the old saved content stays, so the next save still compares with the
  // last good one. Remember also releases what saved points to, so it must come after Write.
  if (result.ok()) Remember(fs, path, store, std::move(image), generation);
  return result;
}

}  // namespace

// Upper and lower case in the path are treated alike, which relies on kSqliteExtension being in
// lower case. Any other ending, or none, means .dtb.
DatabaseKind KindOfDatabase(std::string_view path) {
  if (path.size() < kSqliteExtension.size()) return DatabaseKind::kDtb;
  const std::string_view tail = path.substr(path.size() - kSqliteExtension.size());
  for (std::size_t i = 0; i < tail.size(); ++i) {
    if (std::tolower(static_cast<unsigned char>(tail[i])) != kSqliteExtension[i]) {
      return DatabaseKind::kDtb;
    }
  }
  return DatabaseKind::kSqlite;
}

bool FitsDtb(std::uint16_t sectorCount, std::uint16_t maxPorts) {
  return ValidDtbSectorCount(sectorCount) && ValidDtbPortCapacity(maxPorts);
}

bool FitsDtb(const SectorStore& store) {
  return FitsDtb(store.SectorCount(), store.MaxPorts());
}

// Empty when the counts fit. The numbers in the text are written out by hand and must be kept in
// step with ValidDtbSectorCount and ValidDtbPortCapacity.
std::string WhyNotDtb(std::uint16_t sectorCount, std::uint16_t maxPorts) {
  if (FitsDtb(sectorCount, maxPorts)) return {};
  return "a .dtb file holds 1000, 2000, 3000, 4000 or 5000 sectors and room for 1000 or 2000 "
         "ports, not " +
         std::to_string(sectorCount) + " sectors and room for " + std::to_string(maxPorts) +
         " ports";
}

std::string WhyNotDtb(const SectorStore& store) {
  return WhyNotDtb(store.SectorCount(), store.MaxPorts());
}

// Uses the .dtb layout whatever the store's counts are, without asking FitsDtb, so the bytes may
// be ones that DecodeDtb refuses.
std::string EncodeDatabase(SectorStore& store) {
  return EncodeDtb(TakeImage(store));
}

// Compare fingerprints only within one run of the program: std::hash need not give the same result
// in another.
std::size_t UniverseFingerprint(SectorStore& store) {
  return std::hash<std::string>{}(EncodeDatabase(store));
}

DatabaseImageResult ReadDatabaseImage(FileSystem& fs, const std::string& path) {
  if (KindOfDatabase(path) == DatabaseKind::kDtb) return ReadDtb(fs, path);
  SqliteReadResult read = ReadSqliteDatabase(fs, path);
  DatabaseImageResult out;
  out.status = read.status;
  out.reason = std::move(read.reason);
  out.image = std::move(read.image);
  return out;
}

// Writes the image with its learned times as given and has no store to update, so the generation
// is dropped.
DatabaseResult WriteDatabaseImage(FileSystem& fs, const std::string& path,
                                  const UniverseImage& image) {
  std::int64_t generation = 0;
  return Write(fs, path, image, nullptr, generation);
}

DatabaseResult ApplyImage(const UniverseImage& image, SectorStore& store) {
  if (!store.Ready()) return Invalid(kNoPages);
  const UniverseHeader& header = image.header;
  // These checks come before SetHeader, so that a mismatched image is refused while the store
  // still holds its old universe.
  if (image.sectors.size() != header.SectorCount || image.ports.size() > header.MaxPorts ||
      image.areas.size() > static_cast<std::size_t>(kMaxAreas)) {
    return Invalid("the universe's records do not match its counts");
  }
  // Refused by the store, changing nothing, when it cannot hold the counts.
  if (!store.SetHeader(header)) {
    return Invalid("no room for a universe of " + std::to_string(header.SectorCount) +
                   " sectors with room for " + std::to_string(header.MaxPorts) + " ports");
  }
  for (std::size_t i = 0; i < image.sectors.size(); ++i) {
    // Records are numbered from 1 in the store and from 0 in the image: sectors[0] becomes sector
    // 1.
    store.WriteSectorFrom(image.sectors[i], static_cast<long>(i + 1));
  }
  // Clears the old ports first. Going from 300 ports to 200 would otherwise leave the old records
  // 201 to 300 behind the new ones.
  store.BlankPortsFrom(1);
  static_cast<void>(store.SetPortCount(static_cast<long>(image.ports.size())));
  for (std::size_t i = 0; i < image.ports.size(); ++i) {
    store.WritePortFrom(image.ports[i], static_cast<long>(i + 1));
  }
  store.Areas.assign(image.areas.begin(), image.areas.end());
  return {};
}

DatabaseResult LoadDatabase(FileSystem& fs, const std::string& path, SectorStore& store) {
  // Taken before reading: a change while the file is read then looks like a later change.
  const std::optional<FileStamp> stamp = fs.Stamp(path);
  std::int64_t generation = 0;
  DatabaseImageResult read;
  if (KindOfDatabase(path) == DatabaseKind::kDtb) {
    read = ReadDtb(fs, path);
  } else {
    SqliteReadResult sqlite = ReadSqliteDatabase(fs, path);
    read.status = sqlite.status;
    read.reason = std::move(sqlite.reason);
    read.image = std::move(sqlite.image);
    generation = sqlite.generation;
  }
  if (!read.ok()) return read;
  if (DatabaseResult applied = ApplyImage(read.image, store); !applied.ok()) return applied;
  Remember(fs, path, store, std::move(read.image), generation);
  // Replaces the later stamp that Remember has just taken. With that one, a change made during the
  // read would go unnoticed by ChangedOnDisk.
  store.DatabaseStamp = stamp;
  return {};
}

DatabaseResult SaveDatabase(FileSystem& fs, const std::string& path, SectorStore& store,
                            Clock& clock) {
  return Save(fs, path, store, clock, false);
}

DatabaseResult SaveDatabase(FileSystem& fs, const std::string& path, SectorStore& store) {
  return Save(fs, path, store, RealClock(), false);
}

DatabaseResult SaveChanges(FileSystem& fs, const std::string& path, SectorStore& store,
                           Clock& clock) {
  return Save(fs, path, store, clock, true);
}

// False for a path the store was not loaded from or saved to, and for a file that is gone. A
// SQLite file whose generation cannot be read counts as changed.
bool ChangedOnDisk(FileSystem& fs, const SectorStore& store, const std::string& path) {
  if (path != store.DatabaseFile) return false;
  if (KindOfDatabase(path) == DatabaseKind::kSqlite && store.SavedContent &&
      store.SavedContent->path == path) {
    // Commits change the journal before the file: the file's own save counter tells.
    if (!fs.FileSize(path)) return false;
    const std::optional<std::int64_t> generation = SqliteGeneration(path);
    return !generation || *generation != store.SavedContent->generation;
  }
  if (!store.DatabaseStamp) return false;
  const std::optional<FileStamp> now = fs.Stamp(path);
  return now && *now != *store.DatabaseStamp;
}

}  // namespace nvq
