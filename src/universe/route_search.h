#pragma once

#include <algorithm>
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
  // warpsOf(sector) gives a sector's warps (kWarpSlots numbers); warps of 0 or above sectorCount
  // lead nowhere. start must lie in 1..sectorCount.
  template <typename WarpsOf, typename OnLevel, typename OnReach>
  void Levels(std::uint16_t start, int maxDepth, std::uint16_t sectorCount, WarpsOf&& warpsOf,
              OnLevel&& onLevel, OnReach&& onReach) {
    Begin();
    std::size_t head = 0;
    std::size_t tail = 0;
    queue_[tail++] = start;
    visitedStamp_[start] = stamp_;
    for (int depth = 0;; ++depth) {
      const std::size_t levelEnd = tail;
      if (onLevel(std::span<const std::uint16_t>(queue_.data() + head, levelEnd - head), depth))
        return;
      if (depth >= maxDepth) return;
      for (; head < levelEnd; ++head) {
        for (std::uint16_t w : warpsOf(queue_[head])) {
          if (w == 0 || w > sectorCount || visitedStamp_[w] == stamp_) continue;
          visitedStamp_[w] = stamp_;
          queue_[tail++] = w;
          if (onReach(w, depth + 1)) return;
        }
      }
      if (head == tail) return;
    }
  }

  // The warps on the shortest route from one sector to another (not the same), or a number above
  // maxDistance when there is none that short: a search from both ends at once, forward over
  // warpsOf(sector) and backward over sourcesOf(sector), the sectors whose warps lead into it.
  // It widens the smaller side a level at a time and stops when the two meet, so it costs about
  // the sectors within half the distance of either end. Leaves Reached as it was.
  template <typename WarpsOf, typename SourcesOf>
  int Distance(std::uint16_t from, std::uint16_t to, int maxDistance, std::uint16_t sectorCount,
               WarpsOf&& warpsOf, SourcesOf&& sourcesOf) {
    if (++pairStamp_ == 0) {
      std::fill(forward_.seen.begin(), forward_.seen.end(), 0);
      std::fill(backward_.seen.begin(), backward_.seen.end(), 0);
      pairStamp_ = 1;
    }
    forward_.Begin(from, pairStamp_);
    backward_.Begin(to, pairStamp_);
    int best = maxDistance + 1;
    while (forward_.depth + backward_.depth < maxDistance) {
      const bool ahead = forward_.LevelSize() <= backward_.LevelSize();
      Side& near = ahead ? forward_ : backward_;
      const Side& far = ahead ? backward_ : forward_;
      const std::size_t levelEnd = near.tail;
      const int reachedDepth = near.depth + 1;
      for (; near.head < levelEnd; ++near.head) {
        auto visit = [&](std::uint16_t w) {
          if (w == 0 || w > sectorCount || near.seen[w] == pairStamp_) return;
          near.seen[w] = pairStamp_;
          near.depthOf[w] = static_cast<std::uint8_t>(reachedDepth);
          near.queue[near.tail++] = w;
          if (far.seen[w] == pairStamp_) best = std::min(best, reachedDepth + far.depthOf[w]);
        };
        const std::uint16_t sector = near.queue[near.head];
        if (ahead) {
          for (std::uint16_t w : warpsOf(sector)) visit(w);
        } else {
          for (std::uint16_t w : sourcesOf(sector)) visit(w);
        }
      }
      near.depth = reachedDepth;
      if (best <= maxDistance || near.LevelSize() == 0) break;
    }
    return best;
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

  // One end of a search from both ends: its sectors in the order reached, the current level
  // from head to tail, and how far each lies from its end.
  struct Side {
    Side()
        : seen(kMaxSectorCount + 1, 0),
          depthOf(kMaxSectorCount + 1, 0),
          queue(kMaxSectorCount + 1) {}
    void Begin(std::uint16_t start, std::uint32_t stamp) {
      head = 0;
      tail = 0;
      depth = 0;
      queue[tail++] = start;
      seen[start] = stamp;
      depthOf[start] = 0;
    }
    std::size_t LevelSize() const { return tail - head; }
    std::vector<std::uint32_t> seen;
    std::vector<std::uint8_t> depthOf;
    std::vector<std::uint16_t> queue;
    std::size_t head = 0;
    std::size_t tail = 0;
    int depth = 0;
  };
  Side forward_;
  Side backward_;
  std::uint32_t pairStamp_ = 0;
};

}  // namespace nvq
