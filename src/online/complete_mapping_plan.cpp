#include "online/complete_mapping_plan.h"

#include <algorithm>
#include <charconv>
#include <limits>
#include <utility>

#include "base/seeded_random.h"
#include "universe/sector_store.h"

namespace nvq {
namespace {

// A round that teaches fewer warps than this share of those known (and fewer than the floor)
// ends the plan: what is left is hidden behind paths the host prefers.
constexpr std::int64_t kStopShare = 4000;
constexpr std::int64_t kStopFloor = 2;
constexpr double kMostFallOff = 0.9;
constexpr double kYieldWeight = 1.0 / 64;  // of the newest course in a kind's running yield
constexpr std::uint16_t kUnreached = std::numeric_limits<std::uint16_t>::max();

std::string_view NextLine(std::string_view& text) {
  const std::size_t end = text.find('\n');
  std::string_view line = text.substr(0, end);
  text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
  return line;
}

// The numbers of a line after its word, all of them in 0..limit; false for anything else.
bool ReadNumbers(std::string_view line, std::string_view word, std::int64_t limit,
                 std::vector<std::int64_t>& numbers) {
  numbers.clear();
  if (!line.starts_with(word)) return false;
  line.remove_prefix(word.size());
  while (!line.empty()) {
    if (line.front() != ' ') return false;
    line.remove_prefix(1);
    std::int64_t value = 0;
    const auto [end, error] = std::from_chars(line.data(), line.data() + line.size(), value);
    if (error != std::errc() || value < 0 || value > limit) return false;
    numbers.push_back(value);
    line.remove_prefix(static_cast<std::size_t>(end - line.data()));
  }
  return true;
}

}  // namespace

CompleteMappingPlan::CompleteMappingPlan(SectorStore& store)
    : count_(store.SectorCount()),
      sectors_(static_cast<std::size_t>(count_) + 1),
      in_(static_cast<std::size_t>(count_) + 1) {
  SectorRecord record;
  for (std::uint16_t s = 1; s <= count_; ++s) {
    store.ReadSectorInto(record, s);
    for (const std::uint16_t w : record.Warps) {
      if (Valid(w)) AddWarp(s, w);
    }
    sectors_[s].complete = record.Explored != 0;
  }
  for (std::uint16_t s = 1; s <= count_; ++s) {
    for (int i = 0; i < sectors_[s].count; ++i) OfferReverse(s, sectors_[s].warps[i]);
  }
}

bool CompleteMappingPlan::Knows(std::uint16_t from, std::uint16_t to) const {
  if (!Valid(from)) return false;
  const Sector& sector = sectors_[from];
  return std::find(sector.warps.begin(), sector.warps.begin() + sector.count, to) !=
         sector.warps.begin() + sector.count;
}

void CompleteMappingPlan::AddWarp(std::uint16_t from, std::uint16_t to) {
  Sector& sector = sectors_[from];
  if (from == to || sector.count == kWarpSlots || Knows(from, to)) return;
  sector.warps[sector.count++] = to;
  in_[to].push_back(from);
  ++warpsKnown_;
}

// Asks to -> from when it may be a warp that is not known yet.
void CompleteMappingPlan::OfferReverse(std::uint16_t from, std::uint16_t to) {
  const Sector& back = sectors_[to];
  if (back.complete || back.count == kWarpSlots || Knows(to, from)) return;
  if (ruledOut_.count(Key(to, from)) != 0 || asked_.count(Key(to, from)) != 0) return;
  reverse_.push_back(CourseEnds{to, from});
}

std::optional<CourseEnds> CompleteMappingPlan::Next() {
  if (finished_) return std::nullopt;
  if (!retry_.empty()) {
    const CourseEnds course = retry_.back();
    retry_.pop_back();
    ++outstanding_;
    return course;
  }
  for (;;) {
    // The kind that has lately taught more warps a course goes first.
    std::optional<CourseEnds> course;
    if (treeYield_ > reverseYield_) course = NextInTree();
    if (!course) course = NextReverse();
    if (!course) course = NextInTree();
    if (course) {
      ++outstanding_;
      return course;
    }
    // The round is over once every reply of it is in: only then is its yield known.
    if (outstanding_ > 0 || !EndRound()) return std::nullopt;
  }
}

std::optional<CourseEnds> CompleteMappingPlan::NextReverse() {
  while (!reverse_.empty()) {
    const CourseEnds course = reverse_.front();
    reverse_.pop_front();
    const Sector& from = sectors_[course.from];
    if (from.complete || from.count == kWarpSlots || Knows(course.from, course.to)) continue;
    if (!asked_.insert(Key(course.from, course.to)).second) continue;
    if (ruledOut_.count(Key(course.from, course.to)) != 0) continue;
    return course;
  }
  return std::nullopt;
}

std::optional<CourseEnds> CompleteMappingPlan::NextInTree() {
  if (round_ < 0) return std::nullopt;
  if (round_ == 0) return NextInChain();
  while (position_ < order_.size()) {
    const std::uint16_t s = order_[position_++];
    if (sectors_[s].coveredRound == static_cast<std::uint32_t>(round_) + 1) continue;
    return CourseEnds{s, target_};
  }
  return std::nullopt;
}

// From the end of the chain to the next sector without a known warp, and the same way back
// (which mostly runs over the same warps the other way).
std::optional<CourseEnds> CompleteMappingPlan::NextInChain() {
  if (chainReturn_) return std::exchange(chainReturn_, std::nullopt);
  while (position_ < order_.size()) {
    const std::uint16_t s = order_[position_++];
    if (sectors_[s].count != 0 || s == chainEnd_) continue;
    if (chainEnd_ == 0) {
      chainEnd_ = s;
      continue;
    }
    const CourseEnds course{chainEnd_, s};
    chainReturn_ = CourseEnds{s, chainEnd_};
    chainEnd_ = s;
    return course;
  }
  return std::nullopt;
}

bool CompleteMappingPlan::EndRound() {
  if (round_ >= 0) {
    const std::int64_t yield = yields_[static_cast<std::size_t>(round_)];
    if (round_ >= 1 && yield < std::max(kStopFloor, warpsKnown_ / kStopShare)) {
      finished_ = true;
      return false;
    }
    if (round_ + 1 >= count_) {  // every sector has been a target
      finished_ = true;
      return false;
    }
  }
  BeginRound();
  return true;
}

void CompleteMappingPlan::BeginRound() {
  ++round_;
  yields_.resize(static_cast<std::size_t>(round_) + 1, 0);
  // The first round is a chain through the sectors without a known warp; the others in-trees.
  target_ = round_ == 0 ? 0 : ChooseTarget();
  OrderSources();
}

std::uint64_t CompleteMappingPlan::RoundSeed() const {
  return 0x6E7671ull * 1000003ull + static_cast<std::uint64_t>(round_);
}

// A sector with the fewest warps known to lead into it, which is the likeliest to hide some;
// among those one drawn by the round.
std::uint16_t CompleteMappingPlan::ChooseTarget() const {
  SeededRandom random(RoundSeed());
  std::size_t fewest = std::numeric_limits<std::size_t>::max();
  std::uint16_t chosen = 1;
  std::uint64_t best = 0;
  for (std::uint16_t s = 1; s <= count_; ++s) {
    const std::size_t known = in_[s].size();
    const std::uint64_t draw = random.Next();
    if (known < fewest || (known == fewest && draw > best)) {
      fewest = known;
      chosen = s;
      best = draw;
    }
  }
  return chosen;
}

// The sources farthest from the target over the known warps first (those with no known way to
// it before all), so that their long paths pass through many of the others.
void CompleteMappingPlan::OrderSources() {
  if (round_ == 0) {
    order_.clear();
    for (std::uint16_t s = 1; s <= count_; ++s) {
      if (!sectors_[s].complete) order_.push_back(s);
    }
    SeededRandom random(RoundSeed());
    for (std::size_t i = order_.size(); i > 1; --i) {
      std::swap(order_[i - 1], order_[static_cast<std::size_t>(random.Below(static_cast<int>(i)))]);
    }
    position_ = 0;
    return;
  }
  std::vector<std::uint16_t> distance(static_cast<std::size_t>(count_) + 1, kUnreached);
  std::vector<std::uint16_t> queue{target_};
  distance[target_] = 0;
  for (std::size_t head = 0; head < queue.size(); ++head) {
    const std::uint16_t s = queue[head];
    for (const std::uint16_t before : in_[s]) {
      if (distance[before] != kUnreached) continue;
      distance[before] = static_cast<std::uint16_t>(distance[s] + 1);
      queue.push_back(before);
    }
  }
  SeededRandom random(RoundSeed() ^ 0x5A5Aull);
  std::vector<std::pair<std::uint64_t, std::uint16_t>> keyed;
  keyed.reserve(count_);
  for (std::uint16_t s = 1; s <= count_; ++s) {
    if (s == target_ || sectors_[s].complete) continue;
    const std::uint64_t tie = random.Next() >> 16;
    keyed.emplace_back((static_cast<std::uint64_t>(kUnreached - distance[s]) << 48) | tie, s);
  }
  std::sort(keyed.begin(), keyed.end());
  order_.clear();
  for (const auto& entry : keyed) order_.push_back(entry.second);
  position_ = 0;
}

void CompleteMappingPlan::Shown(CourseEnds asked, std::span<const std::uint16_t> path) {
  if (outstanding_ > 0) --outstanding_;
  ++courses_;
  for (const std::uint16_t s : path) {
    if (!Valid(s)) return;
  }
  const std::int64_t before = warpsKnown_;
  const bool tree = round_ == 0 || (round_ > 0 && asked.to == target_);
  for (std::size_t i = 0; i + 1 < path.size(); ++i) {
    const std::uint16_t a = path[i];
    const std::uint16_t b = path[i + 1];
    if (sectors_[a].complete || Knows(a, b)) continue;
    AddWarp(a, b);
    OfferReverse(a, b);
  }
  // A longer answer: no warp leads straight from one sector of it to a later one but the next.
  for (std::size_t i = 0; i + 2 < path.size(); ++i) {
    for (std::size_t j = i + 2; j < path.size(); ++j) {
      if (Knows(path[j], path[i])) ruledOut_.insert(Key(path[i], path[j]));
    }
  }
  if (path.size() > 2) ruledOut_.insert(Key(asked.from, asked.to));
  if (round_ > 0 && asked.to == target_) {
    for (const std::uint16_t s : path) {
      sectors_[s].coveredRound = static_cast<std::uint32_t>(round_) + 1;
    }
  }
  const auto learned = static_cast<double>(warpsKnown_ - before);
  double& yield = tree ? treeYield_ : reverseYield_;
  yield += (learned - yield) * kYieldWeight;
  if (round_ >= 0) yields_[static_cast<std::size_t>(round_)] += warpsKnown_ - before;
}

void CompleteMappingPlan::Lost(CourseEnds asked) {
  if (outstanding_ > 0) --outstanding_;
  asked_.erase(Key(asked.from, asked.to));
  retry_.push_back(asked);
}

CompleteMappingPlan::Progress CompleteMappingPlan::CurrentProgress() const {
  Progress progress;
  progress.courses = courses_;
  progress.warpsKnown = warpsKnown_;
  progress.round = round_ < 0 ? 0 : round_ + 1;
  // The fall-off of the yield over the last finished in-tree rounds is taken to go on (over two
  // rounds against the two before them once there are three, which evens out one lucky round).
  const int last = finished_ ? round_ : round_ - 1;
  if (last >= 2) {
    const auto yield = [this](int r) {
      return static_cast<double>(yields_[static_cast<std::size_t>(r)]);
    };
    const double newer = yield(last) + (last >= 3 ? yield(last - 1) : 0);
    const double older = yield(last - 1) + (last >= 3 ? yield(last - 2) : 0);
    const double q = older <= 0 ? 0 : std::min(kMostFallOff, newer / older);
    progress.estimateLeft = static_cast<std::int64_t>(yield(last) * q / (1 - q) + 0.5);
  }
  return progress;
}

std::string CompleteMappingPlan::SaveText() const {
  std::string text(kStateHeader);
  text += "\nsectors " + std::to_string(count_);
  text += "\ncourses " + std::to_string(courses_);
  text += "\nround " + std::to_string(round_ + 1) + " " + std::to_string(target_) + " " +
          (finished_ ? "1" : "0");
  text += "\nyields";
  for (const std::int64_t y : yields_) text += " " + std::to_string(y);
  text += "\ncovered";
  if (round_ >= 0) {
    for (std::uint16_t s = 1; s <= count_; ++s) {
      if (sectors_[s].coveredRound == static_cast<std::uint32_t>(round_) + 1) {
        text += " " + std::to_string(s);
      }
    }
  }
  text += "\n";
  std::vector<std::uint32_t> ruledOut(ruledOut_.begin(), ruledOut_.end());
  std::sort(ruledOut.begin(), ruledOut.end());
  for (const std::uint32_t key : ruledOut) {
    text += "no " + std::to_string(key >> 16) + " " + std::to_string(key & 0xFFFF) + "\n";
  }
  return text;
}

bool CompleteMappingPlan::Restore(std::string_view text, std::string& error) {
  const auto fail = [&error](std::string reason) {
    error = std::move(reason);
    return false;
  };
  if (text.size() > kMaxStateBytes) return fail("larger than a mapping state can be");
  if (NextLine(text) != kStateHeader) return fail("not a complete-mapping state");
  std::vector<std::int64_t> n;
  if (!ReadNumbers(NextLine(text), "sectors", kUnreached, n) || n.size() != 1) {
    return fail("no sector count");
  }
  if (n[0] != count_) return fail("made for a universe of " + std::to_string(n[0]) + " sectors");
  std::int64_t courses = 0;
  if (!ReadNumbers(NextLine(text), "courses", std::numeric_limits<std::int32_t>::max(), n) ||
      n.size() != 1) {
    return fail("no course count");
  }
  courses = n[0];
  if (!ReadNumbers(NextLine(text), "round", count_, n) || n.size() != 3 || n[2] > 1 ||
      (n[0] > 1 && !Valid(static_cast<std::uint16_t>(n[1])))) {
    return fail("no round");
  }
  const int round = static_cast<int>(n[0]) - 1;
  const auto target = static_cast<std::uint16_t>(n[1]);
  const bool finished = n[2] == 1;
  std::vector<std::int64_t> yields;
  if (!ReadNumbers(NextLine(text), "yields", std::numeric_limits<std::int32_t>::max(), yields) ||
      static_cast<int>(yields.size()) != round + 1) {
    return fail("no yield for every round");
  }
  std::vector<std::int64_t> covered;
  if (!ReadNumbers(NextLine(text), "covered", count_, covered) || covered.size() > count_) {
    return fail("no covered sectors");
  }
  std::unordered_set<std::uint32_t> ruledOut;
  while (!text.empty()) {
    if (!ReadNumbers(NextLine(text), "no", count_, n) || n.size() != 2 || n[0] == 0 || n[1] == 0) {
      return fail("a line that is no pair of sectors");
    }
    ruledOut.insert(Key(static_cast<std::uint16_t>(n[0]), static_cast<std::uint16_t>(n[1])));
  }
  courses_ = courses;
  round_ = round;
  target_ = target;
  finished_ = finished;
  yields_.assign(yields.begin(), yields.end());
  ruledOut_ = std::move(ruledOut);
  for (const std::int64_t s : covered) {
    if (s >= 1 && round_ >= 0) sectors_[s].coveredRound = static_cast<std::uint32_t>(round_) + 1;
  }
  // What the store knows now decides the order of the round's sources that are left.
  if (round_ >= 0) OrderSources();
  return true;
}

}  // namespace nvq
