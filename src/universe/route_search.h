#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "universe/records.h"

namespace nvq {

// Breadth-first search over warps, the one skeleton of every route search. The buffers are
// allocated once and a search costs only the sectors it reaches.
class RouteSearch {
 public:
  RouteSearch() : visitedStamp_(kMaxSectorCount + 1, 0), queue_(kMaxSectorCount + 1, 0) {}

  // Visits the sectors reachable from start level by level: onLevel(level, depth) gets the
  // sectors first reached at depth, start alone at depth 0, each level in the order reached.
  // onReach(sector, depth) hears of each sector as it is first reached, before its level is
  // complete. Stops when either returns true, after level maxDepth or when a level is empty.
  // read(sector, record) fills a sector's record; warps of 0 or above sectorCount lead nowhere.
  // start must lie in 1..sectorCount.
  template <typename ReadSector, typename OnLevel, typename OnReach>
  void Levels(std::uint16_t start, int maxDepth, std::uint16_t sectorCount, ReadSector&& read,
              OnLevel&& onLevel, OnReach&& onReach) {
    Begin();
    std::size_t head = 0;
    std::size_t tail = 0;
    queue_[tail++] = start;
    visitedStamp_[start] = stamp_;
    SectorRecord rec;
    for (int depth = 0;; ++depth) {
      const std::size_t levelEnd = tail;
      if (onLevel(std::span<const std::uint16_t>(queue_.data() + head, levelEnd - head), depth))
        return;
      if (depth >= maxDepth) return;
      for (; head < levelEnd; ++head) {
        read(queue_[head], rec);
        for (std::uint16_t w : CopyOfWarps(rec)) {
          if (w == 0 || w > sectorCount || visitedStamp_[w] == stamp_) continue;
          visitedStamp_[w] = stamp_;
          queue_[tail++] = w;
          if (onReach(w, depth + 1)) return;
        }
      }
      if (head == tail) return;
    }
  }

  // Whether the search running or last run has reached sector n.
  bool Reached(std::uint16_t n) const { return n <= kMaxSectorCount && visitedStamp_[n] == stamp_; }

 private:
  // Every sector counts as unvisited.
  void Begin() {
    if (++stamp_ == 0) {
      std::fill(visitedStamp_.begin(), visitedStamp_.end(), 0);
      stamp_ = 1;
    }
  }

  std::vector<std::uint32_t> visitedStamp_;
  std::uint32_t stamp_ = 0;
  std::vector<std::uint16_t> queue_;
};

}  // namespace nvq
