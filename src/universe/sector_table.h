#pragma once

#include <cstdint>
#include <cstring>

#include "universe/ems_page_service.h"
#include "universe/records.h"

namespace nvq {

// The sector records in expanded-memory pages: block k (sectors 1000k+1 .. 1000k+1000) lives in
// logical page k and is reached by mapping that page into the frame. The pages first hold a
// universe of kLargestDtbSectorCount sectors and grow under the same handle when a larger one is
// set; Count says how many sectors the current one has. Numbers outside 1..Count reach nothing.
// Pages (blocks) for the sectors 1..n.
constexpr std::uint16_t SectorPagesFor(long n) {
  return static_cast<std::uint16_t>((n + kSectorsPerBlock - 1) / kSectorsPerBlock);
}

class SectorTable {
 public:
  static constexpr std::uint16_t kFirstPages = SectorPagesFor(kLargestDtbSectorCount);
  static constexpr std::uint16_t kMostPages = SectorPagesFor(kMaxSectorCount);

  explicit SectorTable(EmsPageService& ems) : ems_(ems) {}
  ~SectorTable() { Release(); }
  SectorTable(const SectorTable&) = delete;
  SectorTable& operator=(const SectorTable&) = delete;

  // Obtains and blanks the pages for Count sectors, at least kFirstPages; false when the page
  // service refuses.
  [[nodiscard]] bool Allocate();
  void Release();
  bool Allocated() const { return handle_ != 0; }

  std::uint16_t Count() const { return count_; }
  // 1..kMaxSectorCount; obtains and blanks the pages a larger universe needs. False, changing
  // nothing, for a number out of range or when the page service refuses the pages.
  [[nodiscard]] bool SetCount(long n);
  // The blocks the pages hold now.
  std::uint16_t Pages() const { return pages_; }
  bool Valid(long n) const { return n >= 1 && n <= count_; }

  // The bytes of sector n in the mapped frame; null when n is out of range or the page cannot
  // be mapped. Valid until the next call that maps another block.
  std::uint8_t* Slot(long n) {
    // Lists of sectors mostly stay within the block mapped already: no division, no call.
    const unsigned long inBlock =
        static_cast<unsigned long>(n) - static_cast<unsigned long>(mappedFirst_);
    if (inBlock < kSectorsPerBlock && n <= count_) return frame_ + sizeof(SectorRecord) * inBlock;
    return MappedSlot(n);
  }
  // Block k mapped into the frame; null when it cannot be.
  std::uint8_t* Block(int k);

  // A blank record when n reaches nothing.
  void Read(long n, SectorRecord& rec) {
    const std::uint8_t* slot = Slot(n);
    if (slot == nullptr) {
      rec = SectorRecord{};
      return;
    }
    std::memcpy(&rec, slot, sizeof(SectorRecord));
  }
  // False, storing nothing, when n reaches nothing.
  bool Write(long n, const SectorRecord& rec) {
    std::uint8_t* slot = Slot(n);
    if (slot == nullptr) return false;
    std::memcpy(slot, &rec, sizeof(SectorRecord));
    return true;
  }

 private:
  // False when the page service refuses; the frame is then unmapped.
  bool MapFrame(int k);
  std::uint8_t* MappedSlot(long n);
  void BlankPages(int from);

  EmsPageService& ems_;
  std::uint16_t count_ = kLargestDtbSectorCount;
  std::uint16_t handle_ = 0;
  std::uint16_t pages_ = 0;
  int mappedBlock_ = -1;
  std::uint8_t* frame_ = nullptr;
  // The first sector of the mapped block; with no block mapped, one that no sector number reaches.
  long mappedFirst_ = kNoneMapped;
  static constexpr long kNoneMapped = -2L * kSectorsPerBlock;
};

}  // namespace nvq
