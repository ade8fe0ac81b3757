#pragma once

#include <array>
#include <cstdint>
#include <limits>
#include <memory>
#include <new>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/file_system.h"
#include "universe/area_list.h"
#include "universe/ems_page_service.h"
#include "universe/port_table.h"
#include "universe/records.h"
#include "universe/route_search.h"
#include "universe/sector_table.h"
#include "universe/text_line_store.h"

namespace nvq {

struct SavedDatabase;

// The universe held in memory, the face over its parts: the sector table in expanded-memory
// pages, the port table with its index, the areas, the text lines and the route searches, plus
// the universe values and the shared working buffers. Only GetSector changes CurSector and only
// GetPort changes CurPort; callers rely on the buffers across other calls. New code reads and
// writes its own copies (ReadSectorInto, WriteSectorFrom, ...) and leaves the buffers alone.
// Sector numbers outside 1..SectorCount and port numbers outside 1..MaxPorts never reach the
// tables: a read yields a blank record, a write stores nothing.
class SectorStore {
 public:
  explicit SectorStore(EmsPageService& ems);
  ~SectorStore();
  SectorStore(const SectorStore&) = delete;
  SectorStore& operator=(const SectorStore&) = delete;

  // Obtains the pages for a universe of kLargestDtbSectorCount sectors (a larger one obtains more
  // when it is set); false when the page service refuses.
  [[nodiscard]] bool StoreInit();
  void StoreDone();
  bool Ready() const { return sectors_.Allocated(); }

  // Universe values. The counts can only take values the tables have room for: a setter given
  // a number outside its range stores nothing and returns false.
  std::uint16_t SectorCount() const { return sectors_.Count(); }
  std::uint16_t MaxPorts() const { return ports_.MaxPorts(); }
  std::uint16_t PortCount() const { return ports_.PortCount(); }
  // 1..kMaxSectorCount; also false, changing nothing, when the pages for n sectors are refused.
  [[nodiscard]] bool SetSectorCount(long n);
  // 1..kMaxPortCapacity; PortCount is cut to the new maximum.
  [[nodiscard]] bool SetMaxPorts(long n);
  // 0..MaxPorts.
  [[nodiscard]] bool SetPortCount(long n);
  // Takes the next port number for a new port: PortCount + 1, or 0 when the table is full.
  std::uint16_t AddPort() { return ports_.AddPort(); }
  std::uint16_t CenteredResume = 2;
  std::uint16_t DeadEndResume = 2;
  AreaList Areas;  // at most kMaxAreas
  std::uint16_t AreaCount() const { return static_cast<std::uint16_t>(Areas.size()); }

  // Navigation values, not stored in the database file.
  std::uint16_t StartSector = 1;
  std::uint16_t CenterSector = 1;
  // Full path of the database last opened or saved; empty for a new universe.
  std::string DatabaseFile;
  // That file as it was on disk when it was opened or saved, to see whether another program
  // changed it since.
  std::optional<FileStamp> DatabaseStamp;
  // What the file last loaded or saved holds, when it was loaded or saved: the base of a save
  // that writes only what changed, and of the times at which ports were learned.
  std::shared_ptr<const SavedDatabase> SavedContent;

  SectorRecord CurSector;
  PortRecord CurPort;
  std::string LineBuffer;  // the text-line store's buffer, at most kTextLineLength characters

  UniverseHeader Header() const;
  // False, changing nothing, when the header's counts are out of range or the pages for its
  // sectors are refused.
  [[nodiscard]] bool SetHeader(const UniverseHeader& header);
  bool ValidSector(long n) const { return sectors_.Valid(n); }

  void GetSector(long n) { ReadSectorInto(CurSector, n); }
  void PutSector(long n) { WriteSectorFrom(CurSector, n); }
  void ReadSectorInto(SectorRecord& rec, long n) { sectors_.Read(n, rec); }
  void WriteSectorFrom(const SectorRecord& rec, long n);
  // Changes sector n's stored record as GetSector(n), a change of CurSector and PutSector(n)
  // would, but in place, leaving CurSector as it is: for evaluating long lists of sectors.
  // A number outside 1..SectorCount changes nothing.
  template <typename Change>
  void ChangeSector(long n, Change&& change) {
    std::uint8_t* const slot = sectors_.Slot(n);
    if (slot == nullptr) return;
    // A block is an array of packed SectorRecords, whose objects its bytes implicitly hold.
    SectorRecord& rec = *std::launder(reinterpret_cast<SectorRecord*>(slot));
    change(rec);
    MarkSectorsChanged();
    NoteRouteWarps(n, rec);
  }
  void GetPort(long k) { ReadPortInto(CurPort, k); }
  void PutPort(long k) { WritePortFrom(CurPort, k); }
  void ReadPortInto(PortRecord& rec, long k) const { ports_.Read(k, rec); }
  void WritePortFrom(const PortRecord& rec, long k) { static_cast<void>(ports_.Write(k, rec)); }
  // Changes port k's stored record as GetPort(k), a change of CurPort and PutPort(k) would, but
  // in place, leaving CurPort as it is. A number outside 1..MaxPorts changes nothing.
  template <typename Change>
  void ChangePort(long k, Change&& change) {
    ports_.Change(k, std::forward<Change>(change));
  }

  // Lowest port number in 1..PortCount whose Sector is n; 0 when there is none.
  std::uint16_t PortOfSector(long n) { return ports_.PortOfSector(n); }
  // Class of port k from the signs of its stored amounts: negative "B", else "S".
  void SetClassFromTrades(long k);

  // Files sector n under the area Name (cut to 30 characters), creating the area when it is new.
  // A 76th area or a 26th member is not added.
  void AddSectorToArea(long n, std::string_view name) { nvq::AddSectorToArea(Areas, n, name); }
  // Name of the first area listing n; "uncharted space" when none does.
  std::string AreaNameOfSector(long n) const { return nvq::AreaNameOfSector(Areas, n); }

  bool HasWarp(long from, long to);
  // Lowest-numbered sector s != n whose warps hold n while n's warps do not hold s; 0 if none.
  std::uint16_t IncomingWarpOf(long n);
  // Warps on the shortest stored route, following one-way warps as stored; 0 from a sector to
  // itself; 255 when there is no route or it is longer than 254 warps.
  std::uint8_t WarpDistance(long from, long to);
  // WarpDistance(from, n) for every n in 0..SectorCount at once, by one search: distances[n].
  void WarpDistancesFrom(long from, std::vector<std::uint8_t>& distances);
  // Sector of the nearest port whose class is in mask (Start itself at distance 0); among equally
  // near ports the lowest sector number; 0 when none is reachable.
  std::uint16_t NearestPortOfClasses(long start, ClassMask mask);
  // The breadth-first skeleton over the stored warps (see RouteSearch::Levels): onLevel(level,
  // depth) for the sectors first reached at each depth from start, onReach(sector, depth) for
  // each sector as it is reached, until one returns true or after maxDepth. Nothing happens for
  // a start outside 1..SectorCount.
  template <typename OnLevel, typename OnReach>
  void SearchLevels(long start, int maxDepth, OnLevel&& onLevel, OnReach&& onReach) {
    if (!ValidSector(start)) return;
    if (!routeWarpsValid_) RebuildRouteWarps();
    routes_.Levels(
        static_cast<std::uint16_t>(start), maxDepth, SectorCount(),
        [this](std::uint16_t n) -> const WarpList& { return routeWarps_[n]; },
        std::forward<OnLevel>(onLevel), std::forward<OnReach>(onReach));
  }
  template <typename OnLevel>
  void SearchLevels(long start, int maxDepth, OnLevel&& onLevel) {
    SearchLevels(start, maxDepth, std::forward<OnLevel>(onLevel),
                 [](std::uint16_t, int) { return false; });
  }
  // Whether the search running or last run reached sector n.
  bool SearchReached(long n) const {
    return n >= 1 && n <= kMaxSectorCount && routes_.Reached(static_cast<std::uint16_t>(n));
  }

  // The text-line store: lines numbered from 1, kTextLineLength characters at most.
  static constexpr std::size_t kTextLineLength = TextLineStore::kLineLength;
  void GetTextLine(long k) { LineBuffer = textLines_.Read(k); }
  void PutTextLine(long k) { textLines_.Write(k, LineBuffer); }
  // Line k as GetTextLine would load it, leaving LineBuffer as it is.
  std::string ReadTextLine(long k) const { return textLines_.Read(k); }
  void WriteTextLine(long k, std::string_view text) { textLines_.Write(k, text); }

  // Block k of the sector table mapped into the frame, for reading and writing whole blocks;
  // null when it cannot be mapped. Blocks 0..BlockCount()-1 hold the universe, the last one
  // possibly in part.
  std::uint8_t* MapBlock(int k);
  int BlockCount() const { return SectorPagesFor(SectorCount()); }
  // Blanks the port records k.. up to the largest port capacity set so far.
  void BlankPortsFrom(long k) { ports_.BlankFrom(k); }

 private:
  void MarkSectorsChanged() { incomingValid_ = false; }
  void RebuildIncomingIndex();
  // Keeps the route searches' copy of sector n's warps in step with its record.
  void NoteRouteWarps(long n, const SectorRecord& rec) {
    if (routeWarpsValid_) routeWarps_[static_cast<std::size_t>(n)] = CopyOfWarps(rec);
  }
  void RebuildRouteWarps();

  SectorTable sectors_;
  PortTable ports_;
  TextLineStore textLines_;
  RouteSearch routes_;

  // Incoming warps in compressed rows: sources of warps into n are
  // incomingSources_[incomingStart_[n] .. incomingStart_[n+1]), ascending.
  std::vector<std::uint32_t> incomingStart_;
  std::vector<std::uint16_t> incomingSources_;
  bool incomingValid_ = false;

  // The warps of sectors 0..SectorCount beside the pages, which the route searches read: a
  // search then costs no page mapping. Every write through the store keeps it in step; handing
  // out whole blocks or a new sector count has it built again before the next search.
  using WarpList = std::array<std::uint16_t, kWarpSlots>;
  std::vector<WarpList> routeWarps_;
  bool routeWarpsValid_ = false;
};

}  // namespace nvq
