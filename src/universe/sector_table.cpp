/*
 * Shows one block of sector records at a time through physical page 0 of the page frame. Block and
 * MappedSlot both go through MapFrame, which skips the mapping call when the wanted block is
 * already shown. The mapped block, its first sector and the frame pointer change together, because
 * Slot's shortcut in the header relies on them agreeing.
 */
#include "universe/sector_table.h"

#include <algorithm>
#include <cstring>

namespace nvq {

bool SectorTable::Allocate() {
  if (handle_ != 0) return true;
  const std::uint16_t pages = std::max(kFirstPages, SectorPagesFor(count_));
  const std::uint16_t handle = ems_.EmsAllocate(pages);
  if (ems_.EmsStatus() != 0 || handle == 0) return false;
  // Handle and page count must be set before blanking, since MapFrame refuses blocks without them.
  handle_ = handle;
  pages_ = pages;
  BlankPages(0);
  return true;
}

void SectorTable::BlankPages(int from) {
  for (int k = from; k < pages_; ++k) {
    if (std::uint8_t* block = Block(k)) std::memset(block, 0, kEmsPageSize);
  }
}

void SectorTable::Release() {
  if (handle_ == 0) return;
  ems_.EmsRelease(handle_);
  handle_ = 0;
  pages_ = 0;
  mappedBlock_ = -1;
  mappedFirst_ = kNoneMapped;
  frame_ = nullptr;
}

bool SectorTable::SetCount(long n) {
  if (n < 1 || n > kMaxSectorCount) return false;
  const std::uint16_t pages = SectorPagesFor(n);
  // Before allocation only the count is kept, and Allocate sizes the pages from it later. A
  // smaller count keeps the pages already held.
  if (handle_ != 0 && pages > pages_) {
    ems_.EmsReallocate(handle_, pages);
    if (ems_.EmsStatus() != 0) return false;
    // The frame may have shown one of the pages that moved.
    mappedBlock_ = -1;
    mappedFirst_ = kNoneMapped;
    frame_ = nullptr;
    const std::uint16_t had = pages_;
    pages_ = pages;
    BlankPages(had);
  }
  count_ = static_cast<std::uint16_t>(n);
  return true;
}

bool SectorTable::MapFrame(int k) {
  if (handle_ == 0 || k < 0 || k >= pages_) return false;
  if (k == mappedBlock_) return true;
  ems_.EmsMap(handle_, static_cast<std::uint16_t>(k), 0);
  std::uint8_t* const frame = ems_.EmsPagePointer(0);
  if (ems_.EmsStatus() != 0 || frame == nullptr) {
    // What the frame shows now is unknown: map again next time.
    mappedBlock_ = -1;
    mappedFirst_ = kNoneMapped;
    frame_ = nullptr;
    return false;
  }
  frame_ = frame;
  mappedBlock_ = k;
  // Block 2 starts at sector 2001, the inverse of the division in MappedSlot.
  mappedFirst_ = static_cast<long>(k) * kSectorsPerBlock + 1;
  return true;
}

std::uint8_t* SectorTable::Block(int k) {
  return MapFrame(k) ? frame_ : nullptr;
}

std::uint8_t* SectorTable::MappedSlot(long n) {
  if (!Valid(n)) return nullptr;
  if (!MapFrame(static_cast<int>((n - 1) / kSectorsPerBlock))) return nullptr;
  return frame_ + sizeof(SectorRecord) * static_cast<std::size_t>((n - 1) % kSectorsPerBlock);
}

}  // namespace nvq
