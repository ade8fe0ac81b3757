#pragma once

#include <cstdint>

#include "universe/ems_page_service.h"
#include "universe/records.h"

namespace nvq {

// The sector records in expanded-memory pages: block k (sectors 1000k+1 .. 1000k+1000) lives in
// logical page k and is reached by mapping that page into the frame. The pages hold the largest
// universe; Count says how many sectors the current one has. Numbers outside 1..Count reach
// nothing.
class SectorTable {
 public:
  static constexpr std::uint16_t kPages = kMaxSectorCount / kSectorsPerBlock;

  explicit SectorTable(EmsPageService& ems) : ems_(ems) {}
  ~SectorTable() { Release(); }
  SectorTable(const SectorTable&) = delete;
  SectorTable& operator=(const SectorTable&) = delete;

  // Obtains and blanks the pages; false when the page service refuses.
  [[nodiscard]] bool Allocate();
  void Release();
  bool Allocated() const { return handle_ != 0; }

  std::uint16_t Count() const { return count_; }
  // 1..kMaxSectorCount; false, changing nothing, otherwise.
  [[nodiscard]] bool SetCount(long n);
  bool Valid(long n) const { return n >= 1 && n <= count_; }

  // The bytes of sector n in the mapped frame; null when n is out of range or the page cannot
  // be mapped. Valid until the next call that maps another block.
  std::uint8_t* Slot(long n);
  // Block k mapped into the frame; null when it cannot be.
  std::uint8_t* Block(int k);

  // A blank record when n reaches nothing.
  void Read(long n, SectorRecord& rec);
  // False, storing nothing, when n reaches nothing.
  bool Write(long n, const SectorRecord& rec);

 private:
  // False when the page service refuses; the frame is then unmapped.
  bool MapFrame(int k);

  EmsPageService& ems_;
  std::uint16_t count_ = kMaxSectorCount;
  std::uint16_t handle_ = 0;
  int mappedBlock_ = -1;
  std::uint8_t* frame_ = nullptr;
};

}  // namespace nvq
