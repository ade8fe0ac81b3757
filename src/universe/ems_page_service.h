#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/environment.h"

namespace nvq {

inline constexpr std::size_t kEmsPageSize = 16384;
inline constexpr int kEmsPhysicalPages = 4;

// An expanded-memory page service kept in our own memory: logical pages of 16 384 bytes are
// allocated under a handle and reached by mapping one of them into a physical page of the frame.
// A mapping is a view, not a copy: writes through the frame land in the logical page.
class EmsPageService {
 public:
  // Reads the number of free pages from NVQ_EMS_PAGES: "none" means no manager is present;
  // a number sets the free pages; unset or unreadable means plenty.
  static EmsPageService FromEnvironment(Environment& env);
  EmsPageService(bool present, std::uint16_t freePages);

  bool EmsPresent() const { return present_; }
  std::uint16_t EmsTotalPages() const { return totalPages_; }
  std::uint8_t EmsVersion() const { return 40; }  // 4.0 as decimal, high nibble * 10 + low
  std::uint8_t EmsStatus() const { return status_; }

  std::uint16_t EmsFreePages() const;
  std::uint16_t EmsAllocate(std::uint16_t pages);  // returns the handle; status 0x87 if too many
  // Gives the handle pages pages in all, keeping the first ones; added pages are zero. Status
  // 0x87, changing nothing, when the added pages are more than are free.
  void EmsReallocate(std::uint16_t handle, std::uint16_t pages);
  void EmsMap(std::uint16_t handle, std::uint16_t logicalPage, std::uint8_t physicalPage);
  void EmsRelease(std::uint16_t handle);
  std::uint8_t* EmsPagePointer(std::uint8_t physicalPage) const;

 private:
  struct Allocation {
    std::uint16_t handle = 0;
    std::vector<std::unique_ptr<std::uint8_t[]>> pages;
  };
  Allocation* Find(std::uint16_t handle);

  bool present_;
  std::uint16_t totalPages_;
  std::uint16_t allocatedPages_ = 0;
  std::uint16_t nextHandle_ = 1;
  std::uint8_t status_ = 0;
  std::vector<Allocation> allocations_;
  std::array<std::uint8_t*, kEmsPhysicalPages> frame_{};
};

}  // namespace nvq
