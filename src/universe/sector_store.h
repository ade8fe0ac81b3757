#pragma once

#include <cstdint>
#include <new>
#include <optional>
#include <string>
#include <vector>

#include "platform/file_system.h"
#include "universe/ems_page_service.h"
#include "universe/records.h"

namespace nvq {

// The universe held in memory: the sector table in expanded-memory pages, the port table, the
// areas, the universe values and the two shared working buffers. Only GetSector changes
// CurSector and only GetPort changes CurPort; callers rely on the buffers across other calls.
// Sector numbers outside 1..SectorCount and port numbers outside 1..MaxPorts never reach the
// tables: a Get yields a blank record, a Put stores nothing.
class SectorStore {
 public:
  explicit SectorStore(EmsPageService& ems);
  ~SectorStore();
  SectorStore(const SectorStore&) = delete;
  SectorStore& operator=(const SectorStore&) = delete;

  // Obtains the pages for the largest universe; false when the page service refuses.
  bool StoreInit();
  void StoreDone();
  bool Ready() const { return handle_ != 0; }

  // Universe values. The counts can only take values the tables have room for: a setter given
  // a number outside its range stores nothing and returns false.
  std::uint16_t SectorCount() const { return sectorCount_; }
  std::uint16_t MaxPorts() const { return maxPorts_; }
  std::uint16_t PortCount() const { return portCount_; }
  // 1..5000.
  [[nodiscard]] bool SetSectorCount(long n);
  // 1..2000; PortCount is cut to the new maximum.
  [[nodiscard]] bool SetMaxPorts(long n);
  // 0..MaxPorts.
  [[nodiscard]] bool SetPortCount(long n);
  // Takes the next port number for a new port: PortCount + 1, or 0 when the table is full.
  std::uint16_t AddPort();
  std::uint16_t CenteredResume = 2;
  std::uint16_t DeadEndResume = 2;
  std::vector<AreaRecord> Areas;  // at most kMaxAreas
  std::uint16_t AreaCount() const { return static_cast<std::uint16_t>(Areas.size()); }

  // Navigation values, not stored in the database file.
  std::uint16_t StartSector = 1;
  std::uint16_t CenterSector = 1;
  // Full path of the database last opened or saved; empty for a new universe.
  std::string DatabaseFile;
  // That file as it was on disk when it was opened or saved, to see whether another program
  // changed it since.
  std::optional<FileStamp> DatabaseStamp;

  SectorRecord CurSector;
  PortRecord CurPort;
  std::string LineBuffer;  // the text-line store's buffer, at most kTextLineLength characters

  UniverseHeader Header() const;
  // False, changing nothing, when the header's counts are out of range.
  [[nodiscard]] bool SetHeader(const UniverseHeader& header);
  bool ValidSector(long n) const { return n >= 1 && n <= sectorCount_; }

  void GetSector(long n);
  void PutSector(long n);
  void ReadSectorInto(SectorRecord& rec, long n);
  // Changes sector n's stored record as GetSector(n), a change of CurSector and PutSector(n)
  // would, but in place, leaving CurSector as it is: for evaluating long lists of sectors.
  // A number outside 1..SectorCount changes nothing.
  template <typename Change>
  void ChangeSector(long n, Change&& change) {
    std::uint8_t* const slot = SectorSlot(n);
    if (slot == nullptr) return;
    // A block is an array of packed SectorRecords, whose objects its bytes implicitly hold.
    change(*std::launder(reinterpret_cast<SectorRecord*>(slot)));
    MarkSectorsChanged();
  }
  void GetPort(long k);
  void PutPort(long k);
  void ReadPortInto(PortRecord& rec, long k) const;
  // Changes port k's stored record as GetPort(k), a change of CurPort and PutPort(k) would, but
  // in place, leaving CurPort as it is. A number outside 1..MaxPorts changes nothing.
  template <typename Change>
  void ChangePort(long k, Change&& change) {
    if (k < 1 || k > maxPorts_) return;
    PortRecord& slot = ports_[static_cast<std::size_t>(k - 1)];
    const std::uint16_t sector = slot.Sector;
    change(slot);
    if (slot.Sector != sector) portIndexValid_ = false;
  }

  // Lowest port number in 1..PortCount whose Sector is n; 0 when there is none.
  std::uint16_t PortOfSector(long n);
  // Class of port k from the signs of its stored amounts: negative "B", else "S".
  void SetClassFromTrades(long k);

  // Files sector n under the area Name (cut to 30 characters), creating the area when it is new.
  // A 76th area or a 26th member is not added.
  void AddSectorToArea(long n, std::string_view name);
  // Name of the first area listing n; "uncharted space" when none does.
  std::string AreaNameOfSector(long n) const;

  bool HasWarp(long from, long to);
  // Lowest-numbered sector s != n whose warps hold n while n's warps do not hold s; 0 if none.
  std::uint16_t IncomingWarpOf(long n);
  // Warps on the shortest stored route, following one-way warps as stored; 0 from a sector to
  // itself; 255 when there is no route or it is longer than 254 warps.
  std::uint8_t WarpDistance(long from, long to);
  // Sector of the nearest port whose class is in mask (Start itself at distance 0); among equally
  // near ports the lowest sector number; 0 when none is reachable.
  std::uint16_t NearestPortOfClasses(long start, ClassMask mask);

  // The text-line store: lines numbered from 1, kTextLineLength characters at most.
  static constexpr std::size_t kTextLineLength = 60;
  void GetTextLine(long k);
  void PutTextLine(long k);

  // Block k of the sector table mapped into the frame, for reading and writing whole blocks.
  std::uint8_t* MapBlock(int k);
  // Blanks the port records k..kMaxPortCapacity.
  void BlankPortsFrom(long k);

 private:
  // The slot of sector n in the mapped block; null when n is out of range or the block cannot
  // be mapped.
  std::uint8_t* SectorSlot(long n);
  // Maps block k into the frame; false when the page service refuses.
  bool MapFrame(int k);
  void MarkSectorsChanged() { incomingValid_ = false; }
  void RebuildPortIndex();
  void RebuildIncomingIndex();
  // Starts a breadth-first search: every sector counts as unvisited.
  void BeginSearch();

  std::uint16_t sectorCount_ = kMaxSectorCount;
  std::uint16_t maxPorts_ = kMaxPortCapacity;
  std::uint16_t portCount_ = 0;

  EmsPageService& ems_;
  std::uint16_t handle_ = 0;
  int mappedBlock_ = -1;
  std::uint8_t* frame_ = nullptr;

  std::vector<PortRecord> ports_;  // index 0 is port 1

  // Sector -> lowest port number, valid while portIndexValid_ and PortCount is unchanged.
  std::vector<std::uint16_t> portOfSector_;
  bool portIndexValid_ = false;
  std::uint16_t indexedPortCount_ = 0;

  // Incoming warps in compressed rows: sources of warps into n are
  // incomingSources_[incomingStart_[n] .. incomingStart_[n+1]), ascending.
  std::vector<std::uint32_t> incomingStart_;
  std::vector<std::uint16_t> incomingSources_;
  bool incomingValid_ = false;

  // Search buffers, allocated once.
  std::vector<std::uint32_t> visitedStamp_;
  std::uint32_t stamp_ = 0;
  std::vector<std::uint16_t> queue_;

  std::vector<std::string> textLines_;
};

}  // namespace nvq
