#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

namespace nvq {

class SectorStore;

// The two ends of a course plot.
struct CourseEnds {
  std::uint16_t from = 0;
  std::uint16_t to = 0;
  bool operator==(const CourseEnds&) const = default;
};

// Which courses teach the most unknown warps, without any I/O: the complete-mapping job asks
// Next for the courses to plot and tells Shown what each plotted. A shortest path from a to b
// holds a's warp towards b, and every warp u -> v is the shortest path from u to v, so:
//   - a reverse probe v -> u follows every warp u -> v learned while v -> u is unknown (most
//     warps lead both ways; a longer answer tells that v -> u does not exist);
//   - a first round chains courses through the sectors without a known warp, each followed by
//     the course back;
//   - then rounds of in-trees: every sector not yet seen on a path to the round's target plots a
//     course to it, the farthest (by what is known) first. A round shows every sector's warp
//     towards the target and every warp into the target.
// The estimate of what is left follows the yield of the rounds, which falls off geometrically;
// the plan ends when a round taught fewer than StopYield warps.
class CompleteMappingPlan {
 public:
  static constexpr int kWarpSlots = 6;
  static constexpr std::string_view kStateHeader = "nvq complete mapping 1";
  // A state file larger than this is refused unread.
  static constexpr std::size_t kMaxStateBytes = 4 * 1024 * 1024;

  struct Progress {
    std::int64_t courses = 0;  // plotted since the plan began, over every resume
    std::int64_t warpsKnown = 0;
    std::optional<std::int64_t> estimateLeft;  // from the second round on
    int round = 0;
  };

  // What the store knows: its warps, and its explored sectors as complete (their warps were
  // seen first-hand, and a course adds none to them).
  explicit CompleteMappingPlan(SectorStore& store);

  // The next course to plot, or nothing until replies come (or when Finished).
  std::optional<CourseEnds> Next();
  // The sectors the course asked showed, from `from` to `to`; empty when it has no route.
  void Shown(CourseEnds asked, std::span<const std::uint16_t> path);
  // The host never answered the course: it is asked again.
  void Lost(CourseEnds asked);

  bool Finished() const { return finished_; }
  int Outstanding() const { return outstanding_; }
  Progress CurrentProgress() const;
  bool Knows(std::uint16_t from, std::uint16_t to) const;

  // The state that resumes the plan where it stood, as text; Restore reads it back over a plan
  // made from the same store (false with error set for a malformed or foreign state, which
  // then changes nothing).
  std::string SaveText() const;
  bool Restore(std::string_view text, std::string& error);

 private:
  struct Sector {
    std::array<std::uint16_t, kWarpSlots> warps = {};
    std::uint8_t count = 0;
    bool complete = false;
    std::uint32_t coveredRound = 0;  // the round whose path last passed through it, plus one
  };

  static std::uint32_t Key(std::uint16_t from, std::uint16_t to) {
    return (static_cast<std::uint32_t>(from) << 16) | to;
  }
  bool Valid(std::uint16_t s) const { return s >= 1 && s <= count_; }
  void AddWarp(std::uint16_t from, std::uint16_t to);
  void OfferReverse(std::uint16_t from, std::uint16_t to);
  std::optional<CourseEnds> NextReverse();
  std::optional<CourseEnds> NextInTree();
  std::optional<CourseEnds> NextInChain();
  bool EndRound();
  void BeginRound();
  std::uint16_t ChooseTarget() const;
  void OrderSources();
  std::uint64_t RoundSeed() const;

  std::uint16_t count_ = 0;
  std::vector<Sector> sectors_;                 // by sector number; [0] unused
  std::vector<std::vector<std::uint16_t>> in_;  // the known warps into each sector
  std::int64_t warpsKnown_ = 0;
  std::deque<CourseEnds> reverse_;
  std::unordered_set<std::uint32_t> ruledOut_;  // from -> to is no warp
  std::unordered_set<std::uint32_t> asked_;     // reverse probes asked in this run
  std::vector<CourseEnds> retry_;               // lost courses, asked again first

  int round_ = -1;  // -1: no round begun
  std::uint16_t target_ = 0;
  std::vector<std::uint16_t> order_;  // the sources of the round, in the order asked
  std::size_t position_ = 0;
  std::uint16_t chainEnd_ = 0;  // where the first round's chain stands
  std::optional<CourseEnds> chainReturn_;
  std::vector<std::int64_t> yields_;  // new warps learned while each round ran
  // New warps a course of each kind taught lately (a running mean): most warps lead both ways,
  // so a reverse probe teaches nearly one, and an in-tree course many while little is known.
  double treeYield_ = 4;
  double reverseYield_ = 0.9;
  std::int64_t courses_ = 0;
  int outstanding_ = 0;
  bool finished_ = false;
};

}  // namespace nvq
