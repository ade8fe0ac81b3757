#include "universe/database_file.h"

#include <algorithm>
#include <cstring>
#include <functional>

namespace nvq {
namespace {

constexpr std::size_t kBlockBytes = kSectorsPerBlock * sizeof(SectorRecord);

template <typename T>
void Append(std::string& out, const T& value) {
  out.append(reinterpret_cast<const char*>(&value), sizeof(T));
}

template <typename T>
bool Take(const std::string& in, std::size_t& pos, T& value) {
  if (in.size() - pos < sizeof(T) || pos > in.size()) return false;
  std::memcpy(&value, in.data() + pos, sizeof(T));
  pos += sizeof(T);
  return true;
}

bool ValidSectorCount(std::uint16_t count) {
  return count >= kSectorsPerBlock && count <= kLargestDtbSectorCount &&
         count % kSectorsPerBlock == 0;
}

bool ValidPortCapacity(std::uint16_t capacity) {
  return capacity == 1000 || capacity == kLargestDtbPortCapacity;
}

DatabaseResult Invalid(std::string reason) {
  return DatabaseResult{DatabaseStatus::kInvalid, std::move(reason)};
}

constexpr const char* kNoPages = "the universe's pages are not available";

// Whether blocks 0..count-1 of the sector table can be mapped; a store without its pages has none.
bool BlocksReachable(SectorStore& store, std::size_t count) {
  for (std::size_t k = 0; k < count; ++k) {
    if (store.MapBlock(static_cast<int>(k)) == nullptr) return false;
  }
  return true;
}

}  // namespace

bool FitsDtb(std::uint16_t sectorCount, std::uint16_t maxPorts) {
  return ValidSectorCount(sectorCount) && ValidPortCapacity(maxPorts);
}

bool FitsDtb(const SectorStore& store) {
  return FitsDtb(store.SectorCount(), store.MaxPorts());
}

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

std::string EncodeDatabase(SectorStore& store) {
  std::string out;
  const UniverseHeader header = store.Header();
  const std::size_t sectorBytes = sizeof(SectorRecord) * store.SectorCount();
  out.reserve(sizeof header + sectorBytes + 4 + sizeof(PortRecord) * store.PortCount() +
              sizeof(AreaRecord) * store.AreaCount());
  Append(out, header);
  for (int k = 0; k < store.BlockCount(); ++k) {
    const std::size_t bytes = std::min(kBlockBytes, sectorBytes - k * kBlockBytes);
    if (const std::uint8_t* block = store.MapBlock(k)) {
      out.append(reinterpret_cast<const char*>(block), bytes);
    } else {
      out.append(bytes, '\0');
    }
  }
  Append(out, store.PortCount());
  PortRecord port;
  for (long k = 1; k <= store.PortCount(); ++k) {
    store.ReadPortInto(port, k);
    Append(out, port);
  }
  Append(out, store.AreaCount());
  for (const AreaRecord& area : store.Areas) {
    AreaRecord clean = area;
    clean.Name.Set(area.Name.View());  // the cells after the name are written as zeros
    Append(out, clean);
  }
  return out;
}

std::size_t UniverseFingerprint(SectorStore& store) {
  return std::hash<std::string>{}(EncodeDatabase(store));
}

DatabaseResult LoadDatabase(FileSystem& fs, const std::string& path, SectorStore& store) {
  // Taken before reading: a change while the file is read then looks like a later change.
  const std::optional<FileStamp> stamp = fs.Stamp(path);
  std::string bytes;
  switch (fs.ReadWhole(path, kMaxDatabaseBytes, bytes)) {
    case ReadStatus::kOk:
      break;
    case ReadStatus::kCannotOpen:
      return DatabaseResult{DatabaseStatus::kCannotOpen, fs.WhyCannotOpen(path)};
    case ReadStatus::kReadError:
      return Invalid("read error");
    case ReadStatus::kTooLarge:
      return Invalid("not a database (larger than " + std::to_string(kMaxDatabaseBytes) +
                     " bytes)");
  }

  std::size_t pos = 0;
  UniverseHeader header;
  if (!Take(bytes, pos, header)) return Invalid("not a database (too short for its header)");
  if (!ValidSectorCount(header.SectorCount)) {
    return Invalid("not a database (sector count " + std::to_string(header.SectorCount) + ")");
  }
  if (header.MaxPorts != 1000 && header.MaxPorts != 2000) {
    return Invalid("not a database (port capacity " + std::to_string(header.MaxPorts) + ")");
  }
  const std::size_t blocksAt = pos;
  const std::size_t blockCount = header.SectorCount / kSectorsPerBlock;
  pos += blockCount * kBlockBytes;
  std::uint16_t portCount = 0;
  if (pos > bytes.size() || !Take(bytes, pos, portCount)) return Invalid("truncated");
  if (portCount > header.MaxPorts) {
    return Invalid("not a database (" + std::to_string(portCount) + " ports, room for " +
                   std::to_string(header.MaxPorts) + ")");
  }
  const std::size_t portsAt = pos;
  pos += portCount * sizeof(PortRecord);
  std::uint16_t areaCount = 0;
  if (pos > bytes.size() || !Take(bytes, pos, areaCount)) return Invalid("truncated");
  if (areaCount > kMaxAreas) areaCount = kMaxAreas;
  const std::size_t areasAt = pos;
  if (bytes.size() - areasAt < areaCount * sizeof(AreaRecord)) return Invalid("truncated");

  if (!BlocksReachable(store, blockCount)) return Invalid(kNoPages);

  // The file is complete and the universe can take it: replace the universe. The counts were
  // checked above and the pages for them are there, so the header is taken.
  if (!store.SetHeader(header)) return Invalid(kNoPages);
  for (std::size_t k = 0; k < blockCount; ++k) {
    std::memcpy(store.MapBlock(static_cast<int>(k)), bytes.data() + blocksAt + k * kBlockBytes,
                kBlockBytes);
  }
  store.BlankPortsFrom(1);
  static_cast<void>(store.SetPortCount(portCount));
  for (long k = 1; k <= portCount; ++k) {
    PortRecord port;
    std::memcpy(&port, bytes.data() + portsAt + (k - 1) * sizeof(PortRecord), sizeof(PortRecord));
    store.WritePortFrom(port, k);
  }
  store.Areas.clear();
  for (std::size_t i = 0; i < areaCount; ++i) {
    AreaRecord area;
    std::memcpy(&area, bytes.data() + areasAt + i * sizeof(AreaRecord), sizeof(AreaRecord));
    area.Name.ClampLength();
    store.Areas.push_back(area);
  }
  store.DatabaseFile = path;
  store.DatabaseStamp = stamp;
  return DatabaseResult{};
}

DatabaseResult SaveDatabase(FileSystem& fs, const std::string& path, SectorStore& store) {
  if (!FitsDtb(store)) return DatabaseResult{DatabaseStatus::kWriteFailed, WhyNotDtb(store)};
  if (!BlocksReachable(store, static_cast<std::size_t>(store.BlockCount()))) {
    return DatabaseResult{DatabaseStatus::kWriteFailed, kNoPages};
  }
  const std::string bytes = EncodeDatabase(store);
  std::string error;
  if (!fs.WriteWholeAtomic(path, bytes, error)) {
    return DatabaseResult{DatabaseStatus::kWriteFailed, error};
  }
  store.DatabaseFile = path;
  store.DatabaseStamp = fs.Stamp(path);
  return DatabaseResult{};
}

bool ChangedOnDisk(FileSystem& fs, const SectorStore& store, const std::string& path) {
  if (path != store.DatabaseFile || !store.DatabaseStamp) return false;
  const std::optional<FileStamp> now = fs.Stamp(path);
  return now && *now != *store.DatabaseStamp;
}

}  // namespace nvq
