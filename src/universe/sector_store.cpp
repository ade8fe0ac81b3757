/*
 * Holds the universe: sector records in expanded-memory blocks reached through one frame slot,
 * port records in ordinary memory, and areas and text lines beside them. StoreInit has to succeed
 * before sectors can be stored; until then sector reads give blanks and sector writes are dropped.
 * Callers move records through the shared CurSector and CurPort buffers, while the searches read
 * into local records and leave those buffers alone. Two lookups, sector to port and sector to
 * incoming warps, are marked stale by writes and rebuilt when next asked.
 */
#include "universe/sector_store.h"

#include <algorithm>
#include <cstring>

namespace nvq {
namespace {
constexpr std::uint16_t kPagesForLargestUniverse = kMaxSectorCount / kSectorsPerBlock;
constexpr std::uint8_t kNoRoute = 255;

// Looks at all six slots. Target 0 is refused first because an empty slot also holds 0 and would
// match.
bool WarpsHold(const SectorRecord& rec, long target) {
  if (target == 0) return false;
  for (std::uint16_t w : CopyOfWarps(rec)) {
    if (w == target) return true;
  }
  return false;
}

}  // namespace

SectorStore::SectorStore(EmsPageService& ems)
    : ems_(ems),
      ports_(kMaxPortCapacity),
      portOfSector_(kMaxSectorCount + 1, 0),
      visitedStamp_(kMaxSectorCount + 1, 0),
      queue_(kMaxSectorCount + 1, 0) {}

// Releases pages through ems_, so the page service must outlive the store.
SectorStore::~SectorStore() {
  StoreDone();
}

bool SectorStore::StoreInit() {
  // A repeated call keeps the universe that is already there.
  if (handle_ != 0) return true;
  const std::uint16_t handle = ems_.EmsAllocate(kPagesForLargestUniverse);
  if (ems_.EmsStatus() != 0 || handle == 0) return false;
  // Set before the loop, since MapBlock refuses to map while handle_ is 0.
  handle_ = handle;
  for (int k = 0; k < kPagesForLargestUniverse; ++k) {
    // Zero bytes are exactly a blank SectorRecord: no port, unexplored, no warps.
    std::memset(MapBlock(k), 0, kEmsPageSize);
  }
  std::fill(ports_.begin(), ports_.end(), BlankPortRecord());
  portIndexValid_ = false;
  incomingValid_ = false;
  return true;
}

void SectorStore::StoreDone() {
  if (handle_ == 0) return;
  ems_.EmsRelease(handle_);
  handle_ = 0;
  // Forgetting the mapped block matters for a later StoreInit: MapFrame would otherwise take the
  // old frame pointer as current and skip the mapping.
  mappedBlock_ = -1;
  frame_ = nullptr;
}

UniverseHeader SectorStore::Header() const {
  return UniverseHeader{sectorCount_, maxPorts_, CenteredResume, DeadEndResume};
}

bool SectorStore::SetHeader(const UniverseHeader& header) {
  // Both counts are checked before anything is assigned, so a refused header leaves the store as
  // it was.
  if (header.SectorCount < 1 || header.SectorCount > kMaxSectorCount || header.MaxPorts < 1 ||
      header.MaxPorts > kMaxPortCapacity) {
    return false;
  }
  sectorCount_ = header.SectorCount;
  maxPorts_ = header.MaxPorts;
  portCount_ = std::min(portCount_, maxPorts_);
  CenteredResume = header.CenteredResume;
  DeadEndResume = header.DeadEndResume;
  MarkSectorsChanged();
  portIndexValid_ = false;
  return true;
}

bool SectorStore::SetSectorCount(long n) {
  if (n < 1 || n > kMaxSectorCount) return false;
  sectorCount_ = static_cast<std::uint16_t>(n);
  MarkSectorsChanged();
  return true;
}

bool SectorStore::SetMaxPorts(long n) {
  if (n < 1 || n > kMaxPortCapacity) return false;
  maxPorts_ = static_cast<std::uint16_t>(n);
  portCount_ = std::min(portCount_, maxPorts_);
  portIndexValid_ = false;
  return true;
}

bool SectorStore::SetPortCount(long n) {
  if (n < 0 || n > maxPorts_) return false;
  portCount_ = static_cast<std::uint16_t>(n);
  return true;
}

std::uint16_t SectorStore::AddPort() {
  if (portCount_ >= maxPorts_) return 0;
  return ++portCount_;
}

// Separate from MapBlock so that plain reads can map a block without discarding the incoming-warp
// index.
bool SectorStore::MapFrame(int k) {
  if (handle_ == 0 || k < 0 || k >= kPagesForLargestUniverse) return false;
  // Neighbouring sectors mostly share a block, so a scan in number order remaps only at block
  // borders.
  if (k == mappedBlock_) return true;
  ems_.EmsMap(handle_, static_cast<std::uint16_t>(k), 0);
  std::uint8_t* const frame = ems_.EmsPagePointer(0);
  if (ems_.EmsStatus() != 0 || frame == nullptr) {
    // What the frame shows now is unknown: map again next time.
    mappedBlock_ = -1;
    frame_ = nullptr;
    return false;
  }
  frame_ = frame;
  mappedBlock_ = k;
  return true;
}

std::uint8_t* SectorStore::MapBlock(int k) {
  if (!MapFrame(k)) return nullptr;
  // Whole blocks may be rewritten through the frame by the caller.
  incomingValid_ = false;
  return frame_;
}

std::uint8_t* SectorStore::SectorSlot(long n) {
  if (!ValidSector(n)) return nullptr;
  if (!MapFrame(static_cast<int>((n - 1) / kSectorsPerBlock))) return nullptr;
  // Sector 2500 lies in block 2 at record 499, byte 6986. A block's 1000 records take 14000 bytes
  // and so fit in one page.
  return frame_ + sizeof(SectorRecord) * static_cast<std::size_t>((n - 1) % kSectorsPerBlock);
}

void SectorStore::GetSector(long n) {
  ReadSectorInto(CurSector, n);
}

void SectorStore::PutSector(long n) {
  std::uint8_t* slot = SectorSlot(n);
  if (slot == nullptr) return;
  std::memcpy(slot, &CurSector, sizeof(SectorRecord));
  // Any stored sector may have changed its warps; the old record is not compared.
  incomingValid_ = false;
}

void SectorStore::ReadSectorInto(SectorRecord& rec, long n) {
  const std::uint8_t* slot = SectorSlot(n);
  if (slot == nullptr) {
    rec = SectorRecord{};
    return;
  }
  std::memcpy(&rec, slot, sizeof(SectorRecord));
}

void SectorStore::GetPort(long k) {
  ReadPortInto(CurPort, k);
}

void SectorStore::PutPort(long k) {
  if (k < 1 || k > maxPorts_) return;
  PortRecord& slot = ports_[static_cast<std::size_t>(k - 1)];
  // Only the Sector field feeds the port index, so new amounts or a new class cost no rebuild.
  if (slot.Sector != CurPort.Sector) portIndexValid_ = false;
  slot = CurPort;
}

void SectorStore::ReadPortInto(PortRecord& rec, long k) const {
  if (k < 1 || k > maxPorts_) {
    rec = BlankPortRecord();
    return;
  }
  rec = ports_[static_cast<std::size_t>(k - 1)];
}

void SectorStore::BlankPortsFrom(long k) {
  for (long i = std::max(1L, k); i <= kMaxPortCapacity; ++i) {
    ports_[static_cast<std::size_t>(i - 1)] = BlankPortRecord();
  }
  portIndexValid_ = false;
}

void SectorStore::RebuildPortIndex() {
  std::fill(portOfSector_.begin(), portOfSector_.end(), 0);
  const std::uint16_t count = std::min<std::uint16_t>(portCount_, maxPorts_);
  // Goes downward so that the lowest port of a sector is written last and wins.
  for (std::uint16_t k = count; k >= 1; --k) {
    const std::uint16_t sector = ports_[k - 1].Sector;
    if (sector >= 1 && sector <= kMaxSectorCount) portOfSector_[sector] = k;
  }
  portIndexValid_ = true;
  indexedPortCount_ = portCount_;
}

std::uint16_t SectorStore::PortOfSector(long n) {
  if (n < 1 || n > kMaxSectorCount) return 0;
  // SetPortCount and AddPort leave portIndexValid_ alone; comparing the counts catches their
  // changes.
  if (!portIndexValid_ || indexedPortCount_ != portCount_) RebuildPortIndex();
  return portOfSector_[static_cast<std::size_t>(n)];
}

void SectorStore::SetClassFromTrades(long k) {
  if (k < 1 || k > maxPorts_) return;
  PortRecord& port = ports_[static_cast<std::size_t>(k - 1)];
  // Amounts -10, 20, -5 read as "BSB", class 2; an amount of 0 counts as selling.
  port.Class = ClassFromTrades(port);
}

void SectorStore::AddSectorToArea(long n, std::string_view name) {
  // Cut before the search, as stored names are: two names alike in their first 30 characters mean
  // the same area.
  name = name.substr(0, kAreaNameLength);
  if (name.empty() || n < 1 || n > 0xFFFF) return;
  auto area = std::find_if(Areas.begin(), Areas.end(),
                           [name](const AreaRecord& a) { return a.Name.View() == name; });
  if (area == Areas.end()) {
    if (Areas.size() >= kMaxAreas) return;
    AreaRecord fresh;
    fresh.Name.Set(name);
    Areas.push_back(fresh);
    area = Areas.end() - 1;
  }
  // Slots fill from the front, so the first 0 ends the members. A sector already listed is not
  // added twice, and a full area drops the newcomer.
  for (std::size_t i = 0; i < kAreaMembers; ++i) {
    const std::uint16_t member = area->Sectors[i];
    if (member == n) return;
    if (member == 0) {
      area->Sectors[i] = static_cast<std::uint16_t>(n);
      return;
    }
  }
}

std::string SectorStore::AreaNameOfSector(long n) const {
  for (const AreaRecord& area : Areas) {
    for (std::uint16_t member : CopyOfMembers(area)) {
      // The first area in list order wins; the test for 0 keeps empty slots from matching sector
      // 0.
      if (member != 0 && member == n) return area.Name.Str();
    }
  }
  return "uncharted space";
}

bool SectorStore::HasWarp(long from, long to) {
  SectorRecord rec;
  ReadSectorInto(rec, from);
  return WarpsHold(rec, to);
}

// Builds one flat list of source sectors grouped by target, in two passes: the first counts the
// warps into each sector, the second places the sources.
void SectorStore::RebuildIncomingIndex() {
  const std::size_t count = sectorCount_;
  incomingStart_.assign(count + 2, 0);
  SectorRecord rec;
  for (long s = 1; s <= sectorCount_; ++s) {
    ReadSectorInto(rec, s);
    for (std::uint16_t w : CopyOfWarps(rec)) {
      // Counting w at w + 1 makes the running sum turn incomingStart_[w] into the start of w's
      // group and incomingStart_[w + 1] into its end. With warps 1 to 2, 2 to 1 and 3 to 2, the
      // starts become 0, 0, 1, 3, 3 and the sources 2, 1, 3.
      if (w >= 1 && w <= sectorCount_) ++incomingStart_[w + 1];
    }
  }
  for (std::size_t i = 1; i < incomingStart_.size(); ++i)
    incomingStart_[i] += incomingStart_[i - 1];
  incomingSources_.assign(incomingStart_.back(), 0);
  // A copy serves as the moving write positions, so the group starts survive the second pass.
  std::vector<std::uint32_t> fill(incomingStart_.begin(), incomingStart_.end() - 1);
  for (long s = 1; s <= sectorCount_; ++s) {
    ReadSectorInto(rec, s);
    for (std::uint16_t w : CopyOfWarps(rec)) {
      if (w >= 1 && w <= sectorCount_) incomingSources_[fill[w]++] = static_cast<std::uint16_t>(s);
    }
  }
  incomingValid_ = true;
}

// Gives the lowest-numbered sector that warps to n without a warp back, or 0. Sources were placed
// in ascending order, so the first match is the lowest.
std::uint16_t SectorStore::IncomingWarpOf(long n) {
  if (!ValidSector(n)) return 0;
  if (!incomingValid_) RebuildIncomingIndex();
  SectorRecord own;
  ReadSectorInto(own, n);
  const auto first = incomingSources_.begin() + incomingStart_[static_cast<std::size_t>(n)];
  const auto last = incomingSources_.begin() + incomingStart_[static_cast<std::size_t>(n) + 1];
  for (auto it = first; it != last; ++it) {
    if (*it != n && !WarpsHold(own, *it)) return *it;
  }
  return 0;
}

// A new stamp makes every sector unvisited without clearing the array. When the counter wraps to
// 0, old stamps could match again, so the array is cleared and counting restarts at 1.
void SectorStore::BeginSearch() {
  if (++stamp_ == 0) {
    std::fill(visitedStamp_.begin(), visitedStamp_.end(), 0);
    stamp_ = 1;
  }
}

std::uint8_t SectorStore::WarpDistance(long from, long to) {
  if (!ValidSector(from) || !ValidSector(to)) return kNoRoute;
  if (from == to) return 0;
  BeginSearch();
  std::size_t head = 0;
  std::size_t tail = 0;
  queue_[tail++] = static_cast<std::uint16_t>(from);
  visitedStamp_[static_cast<std::size_t>(from)] = stamp_;
  SectorRecord rec;
  // Depth stops at 254, which keeps 255 free to mean no route; a longer route is reported as none.
  for (int depth = 1; depth < kNoRoute && head < tail; ++depth) {
    const std::size_t levelEnd = tail;
    for (; head < levelEnd; ++head) {
      ReadSectorInto(rec, queue_[head]);
      for (std::uint16_t w : CopyOfWarps(rec)) {
        if (w == 0) continue;
        if (w > sectorCount_ || visitedStamp_[w] == stamp_) continue;
        if (w == to) return static_cast<std::uint8_t>(depth);
        visitedStamp_[w] = stamp_;
        // Stamped sectors are skipped above, so each enters the queue at most once and it cannot
        // overflow.
        queue_[tail++] = w;
      }
    }
  }
  return kNoRoute;
}

// Searches outward level by level, the start sector included; among matches at the same distance
// the lowest sector number wins.
std::uint16_t SectorStore::NearestPortOfClasses(long start, ClassMask mask) {
  if (!ValidSector(start) || mask == 0) return 0;
  auto matches = [&](std::uint16_t sector, const SectorRecord& rec) {
    if (rec.HasPort != 1) return false;
    PortRecord port;
    ReadPortInto(port, PortOfSector(sector));
    // A mask of 5 accepts classes 1 and 3. A sector flagged HasPort without an indexed port reads
    // as a blank record, whose class 11 fails the range test.
    return port.Class >= 1 && port.Class <= 8 && (mask & (1u << (port.Class - 1))) != 0;
  };
  BeginSearch();
  std::size_t head = 0;
  std::size_t tail = 0;
  queue_[tail++] = static_cast<std::uint16_t>(start);
  visitedStamp_[static_cast<std::size_t>(start)] = stamp_;
  SectorRecord rec;
  while (head < tail) {
    const std::size_t levelEnd = tail;
    std::uint16_t best = 0;
    // The whole level is judged before it is expanded: if 9 was reached before 4 and both match, 4
    // is returned.
    for (std::size_t i = head; i < levelEnd; ++i) {
      ReadSectorInto(rec, queue_[i]);
      if ((best == 0 || queue_[i] < best) && matches(queue_[i], rec)) best = queue_[i];
    }
    if (best != 0) return best;
    for (; head < levelEnd; ++head) {
      ReadSectorInto(rec, queue_[head]);
      for (std::uint16_t w : CopyOfWarps(rec)) {
        if (w == 0) continue;
        if (w > sectorCount_ || visitedStamp_[w] == stamp_) continue;
        visitedStamp_[w] = stamp_;
        queue_[tail++] = w;
      }
    }
  }
  return 0;
}

void SectorStore::GetTextLine(long k) {
  // A line number outside the stored range yields an empty line.
  if (k < 1 || static_cast<std::size_t>(k) > textLines_.size()) {
    LineBuffer.clear();
    return;
  }
  LineBuffer = textLines_[static_cast<std::size_t>(k - 1)];
}

void SectorStore::PutTextLine(long k) {
  if (k < 1) return;
  // Writing past the end fills the gap with empty lines.
  if (static_cast<std::size_t>(k) > textLines_.size())
    textLines_.resize(static_cast<std::size_t>(k));
  textLines_[static_cast<std::size_t>(k - 1)] = LineBuffer.substr(0, kTextLineLength);
}

}  // namespace nvq
