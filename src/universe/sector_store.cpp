/*
 * Ties the sector pages and the port table to two derived structures: a flat copy of the sectors'
 * warps and an index of incoming warps. A write goes to the pages first, then marks the index
 * stale and updates the copy for that one sector. A new sector count or a handed-out block makes
 * both stale. The searches rebuild what they need just before they run, so a burst of writes costs
 * at most one rebuild at the next query.
 */
#include "universe/sector_store.h"

#include <algorithm>

namespace nvq {
namespace {
constexpr std::uint8_t kNoRoute = 255;

bool WarpsHold(const SectorRecord& rec, long target) {
  // Empty warp slots hold 0, so a target of 0 would otherwise match the first unused slot.
  if (target == 0) return false;
  for (std::uint16_t w : CopyOfWarps(rec)) {
    if (w == target) return true;
  }
  return false;
}

}  // namespace

SectorStore::SectorStore(EmsPageService& ems) : sectors_(ems) {}

SectorStore::~SectorStore() {
  StoreDone();
}

bool SectorStore::StoreInit() {
  // A second call leaves the stored universe alone; blanking happens only when the pages are newly
  // obtained.
  if (sectors_.Allocated()) return true;
  if (!sectors_.Allocate()) return false;
  ports_.BlankFrom(1);
  incomingValid_ = false;
  routeWarpsValid_ = false;
  return true;
}

void SectorStore::StoreDone() {
  sectors_.Release();
  routeWarpsValid_ = false;
}

UniverseHeader SectorStore::Header() const {
  return UniverseHeader{SectorCount(), MaxPorts(), CenteredResume, DeadEndResume};
}

bool SectorStore::SetHeader(const UniverseHeader& header) {
  if (header.SectorCount < 1 || header.SectorCount > kMaxSectorCount || header.MaxPorts < 1 ||
      header.MaxPorts > kMaxPortCapacity) {
    return false;
  }
  // The sector count goes first because it is the one step that can still fail, when pages are
  // refused; nothing else has changed by then.
  if (!SetSectorCount(header.SectorCount)) return false;
  // In range, so taken.
  static_cast<void>(SetMaxPorts(header.MaxPorts));
  CenteredResume = header.CenteredResume;
  DeadEndResume = header.DeadEndResume;
  return true;
}

bool SectorStore::SetSectorCount(long n) {
  if (!sectors_.SetCount(n)) return false;
  // Both derived structures are sized by the sector count, so the old ones would be indexed past
  // their end after growth.
  MarkSectorsChanged();
  routeWarpsValid_ = false;
  return true;
}

bool SectorStore::SetMaxPorts(long n) {
  return ports_.SetMaxPorts(n);
}

bool SectorStore::SetPortCount(long n) {
  return ports_.SetPortCount(n);
}

std::uint8_t* SectorStore::MapBlock(int k) {
  // Whole blocks may be rewritten through the frame by the caller.
  MarkSectorsChanged();
  // Both flags drop before the caller writes, so the caller must finish with the block before a
  // search runs; a rebuild in between would count as current and may map another block.
  routeWarpsValid_ = false;
  return sectors_.Block(k);
}

void SectorStore::WriteSectorFrom(const SectorRecord& rec, long n) {
  // Leaving here for a number outside the universe also keeps NoteRouteWarps from indexing past
  // the copy.
  if (!sectors_.Write(n, rec)) return;
  MarkSectorsChanged();
  NoteRouteWarps(n, rec);
}

void SectorStore::RebuildRouteWarps() {
  const std::uint16_t count = SectorCount();
  routeWarps_.assign(static_cast<std::size_t>(count) + 1, WarpList{});
  SectorRecord rec;
  for (long n = 1; n <= count; ++n) {
    sectors_.Read(n, rec);
    routeWarps_[static_cast<std::size_t>(n)] = CopyOfWarps(rec);
  }
  routeWarpsValid_ = true;
}

void SectorStore::SetClassFromTrades(long k) {
  ports_.Change(k, [](PortRecord& port) { port.Class = ClassFromTrades(port); });
}

bool SectorStore::HasWarp(long from, long to) {
  SectorRecord rec;
  ReadSectorInto(rec, from);
  return WarpsHold(rec, to);
}

void SectorStore::RebuildIncomingIndex() {
  const std::uint16_t count = SectorCount();
  // A counting sort in two passes. Sources of n are counted at n + 1, so the running sum turns
  // entry n into the start of row n. With 3 sectors and warps 1 to 3 and 2 to 3, entry 4 counts 2,
  // the sums are 0 0 0 0 2, and row 3 is [0, 2).
  incomingStart_.assign(static_cast<std::size_t>(count) + 2, 0);
  SectorRecord rec;
  for (long s = 1; s <= count; ++s) {
    ReadSectorInto(rec, s);
    for (std::uint16_t w : CopyOfWarps(rec)) {
      if (w >= 1 && w <= count) ++incomingStart_[w + 1];
    }
  }
  for (std::size_t i = 1; i < incomingStart_.size(); ++i)
    incomingStart_[i] += incomingStart_[i - 1];
  incomingSources_.assign(incomingStart_.back(), 0);
  // Write positions that advance as rows fill, leaving the row starts intact. Sources are visited
  // in ascending order, which keeps each row ascending.
  std::vector<std::uint32_t> fill(incomingStart_.begin(), incomingStart_.end() - 1);
  for (long s = 1; s <= count; ++s) {
    ReadSectorInto(rec, s);
    for (std::uint16_t w : CopyOfWarps(rec)) {
      if (w >= 1 && w <= count) incomingSources_[fill[w]++] = static_cast<std::uint16_t>(s);
    }
  }
  incomingValid_ = true;
}

std::uint16_t SectorStore::IncomingWarpOf(long n) {
  if (!ValidSector(n)) return 0;
  if (!incomingValid_) RebuildIncomingIndex();
  SectorRecord own;
  ReadSectorInto(own, n);
  const auto first = incomingSources_.begin() + incomingStart_[static_cast<std::size_t>(n)];
  const auto last = incomingSources_.begin() + incomingStart_[static_cast<std::size_t>(n) + 1];
  for (auto it = first; it != last; ++it) {
    // The row is ascending, so the first one-way source found is the lowest.
    if (*it != n && !WarpsHold(own, *it)) return *it;
  }
  return 0;
}

std::uint8_t SectorStore::WarpDistance(long from, long to) {
  if (!ValidSector(from) || !ValidSector(to)) return kNoRoute;
  if (from == to) return 0;
  if (!routeWarpsValid_) RebuildRouteWarps();
  if (!incomingValid_) RebuildIncomingIndex();
  const int distance = routes_.Distance(
      static_cast<std::uint16_t>(from), static_cast<std::uint16_t>(to), kNoRoute - 1, SectorCount(),
      [this](std::uint16_t n) -> const WarpList& { return routeWarps_[n]; },
      [this](std::uint16_t n) {
        return std::span<const std::uint16_t>(incomingSources_.data() + incomingStart_[n],
                                              incomingSources_.data() + incomingStart_[n + 1]);
      });
  return distance < kNoRoute ? static_cast<std::uint8_t>(distance) : kNoRoute;
}

void SectorStore::WarpDistancesFrom(long from, std::vector<std::uint8_t>& distances) {
  // Sectors the search does not reach keep 255, and so does the unused entry 0.
  distances.assign(static_cast<std::size_t>(SectorCount()) + 1, kNoRoute);
  SearchLevels(from, kNoRoute - 1, [&](std::span<const std::uint16_t> level, int depth) {
    for (std::uint16_t sector : level) distances[sector] = static_cast<std::uint8_t>(depth);
    return false;
  });
}

std::uint16_t SectorStore::NearestPortOfClasses(long start, ClassMask mask) {
  if (!ValidSector(start) || mask == 0) return 0;
  auto matches = [&](std::uint16_t sector) {
    SectorRecord rec;
    ReadSectorInto(rec, sector);
    if (rec.HasPort != 1) return false;
    PortRecord port;
    ReadPortInto(port, PortOfSector(sector));
    // The range test comes before the shift, which would be negative for class 0. Class 3 tests
    // bit 2 of the mask, value 4.
    return port.Class >= 1 && port.Class <= 8 && (mask & (1u << (port.Class - 1))) != 0;
  };
  std::uint16_t nearest = 0;
  SearchLevels(start, std::numeric_limits<int>::max(),
               [&](std::span<const std::uint16_t> level, int) {
                 for (std::uint16_t sector : level) {
                   if ((nearest == 0 || sector < nearest) && matches(sector)) nearest = sector;
                 }
                 // Stopping only after the whole level is scanned lets the lowest number win:
                 // matches in 40 and then 12 at the same depth give 12.
                 return nearest != 0;
               });
  return nearest;
}

}  // namespace nvq
