/*
 * Hands out zero-filled pages from ordinary heap memory under numbered handles and shows them
 * through a small frame of raw pointers. A caller allocates, maps a logical page into a frame
 * slot, then reads or writes through that slot's pointer. Allocating, mapping, reallocating and
 * releasing report through one shared status, so it must be read before the next such call. The
 * slots do not own their pages, so code that frees a page first clears the slots pointing at it.
 */
#include "universe/ems_page_service.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>

namespace nvq {
namespace {
constexpr std::uint16_t kPlentyOfPages = 256;
constexpr std::uint8_t kStatusInvalidHandle = 0x83;
constexpr std::uint8_t kStatusLogicalOutOfRange = 0x8A;
constexpr std::uint8_t kStatusPhysicalOutOfRange = 0x8B;
constexpr std::uint8_t kStatusNotEnoughPages = 0x87;
}  // namespace

EmsPageService EmsPageService::FromEnvironment(Environment& env) {
  const std::optional<std::string> variable = env.Variable("NVQ_EMS_PAGES");
  if (!variable) return EmsPageService(true, kPlentyOfPages);
  if (*variable == "none") return EmsPageService(false, 0);
  const char* value = variable->c_str();
  char* end = nullptr;
  const long pages = std::strtol(value, &end, 10);
  // An empty value, trailing text as in "12x" or a negative number counts as unreadable.
  if (end == value || *end != '\0' || pages < 0) return EmsPageService(true, kPlentyOfPages);
  // Clamped before the cast, which would otherwise wrap: 65537 would become 1 page.
  return EmsPageService(true, static_cast<std::uint16_t>(std::min<long>(pages, 0xFFFF)));
}

EmsPageService::EmsPageService(bool present, std::uint16_t freePages)
    : present_(present), totalPages_(present ? freePages : 0) {}

std::uint16_t EmsPageService::EmsFreePages() const {
  return static_cast<std::uint16_t>(totalPages_ - allocatedPages_);
}

std::uint16_t EmsPageService::EmsAllocate(std::uint16_t pages) {
  // A request for 0 pages passes while a manager is present and yields a handle without pages.
  if (!present_ || pages > EmsFreePages()) {
    status_ = kStatusNotEnoughPages;
    return 0;
  }
  Allocation allocation;
  allocation.handle = nextHandle_++;
  for (std::uint16_t i = 0; i < pages; ++i) {
    allocation.pages.push_back(std::make_unique<std::uint8_t[]>(kEmsPageSize));
  }
  allocatedPages_ = static_cast<std::uint16_t>(allocatedPages_ + pages);
  allocations_.push_back(std::move(allocation));
  status_ = 0;
  return allocations_.back().handle;
}

EmsPageService::Allocation* EmsPageService::Find(std::uint16_t handle) {
  for (auto& allocation : allocations_) {
    if (allocation.handle == handle) return &allocation;
  }
  return nullptr;
}

void EmsPageService::EmsMap(std::uint16_t handle, std::uint16_t logicalPage,
                            std::uint8_t physicalPage) {
  Allocation* allocation = Find(handle);
  if (allocation == nullptr) {
    status_ = kStatusInvalidHandle;
  } else if (physicalPage >= kEmsPhysicalPages) {
    status_ = kStatusPhysicalOutOfRange;
  } else if (logicalPage >= allocation->pages.size()) {
    status_ = kStatusLogicalOutOfRange;
  } else {
    // Each page is its own heap block, so this pointer stays good when the vectors around it grow
    // or move.
    frame_[physicalPage] = allocation->pages[logicalPage].get();
    status_ = 0;
  }
}

void EmsPageService::EmsReallocate(std::uint16_t handle, std::uint16_t pages) {
  Allocation* allocation = Find(handle);
  if (allocation == nullptr) {
    status_ = kStatusInvalidHandle;
    return;
  }
  const std::size_t had = allocation->pages.size();
  // The first test guards the unsigned subtraction: shrinking from 5 pages to 3 would wrap to a
  // huge number and be refused.
  if (pages > had && pages - had > EmsFreePages()) {
    status_ = kStatusNotEnoughPages;
    return;
  }
  // Shrinking from 5 pages to 3 empties the slots showing logical pages 3 and 4; slots on kept
  // pages stay mapped.
  for (std::size_t i = pages; i < had; ++i) {
    for (auto& mapped : frame_) {
      if (mapped == allocation->pages[i].get()) mapped = nullptr;
    }
  }
  allocation->pages.resize(std::min<std::size_t>(had, pages));
  while (allocation->pages.size() < pages) {
    allocation->pages.push_back(std::make_unique<std::uint8_t[]>(kEmsPageSize));
  }
  allocatedPages_ = static_cast<std::uint16_t>(allocatedPages_ - had + pages);
  status_ = 0;
}

void EmsPageService::EmsRelease(std::uint16_t handle) {
  auto it = std::find_if(allocations_.begin(), allocations_.end(),
                         [handle](const Allocation& a) { return a.handle == handle; });
  if (it == allocations_.end()) {
    status_ = kStatusInvalidHandle;
    return;
  }
  // One page may be mapped into several slots, so the whole frame is searched before the erase
  // frees the pages.
  for (auto& mapped : frame_) {
    for (auto& page : it->pages) {
      if (mapped == page.get()) mapped = nullptr;
    }
  }
  allocatedPages_ = static_cast<std::uint16_t>(allocatedPages_ - it->pages.size());
  allocations_.erase(it);
  status_ = 0;
}

std::uint8_t* EmsPageService::EmsPagePointer(std::uint8_t physicalPage) const {
  return physicalPage < kEmsPhysicalPages ? frame_[physicalPage] : nullptr;
}

}  // namespace nvq
