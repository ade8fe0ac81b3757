// The complete-mapping plan offline, against generated worlds answered by their own shortest
// paths: how many courses it needs for 95 % and 99 % of the world's warps, where it stops, and
// the Parts' linear and centred jobs run one after the other for comparison. Replies come back
// `pipeline` courses late, as they do when that many are outstanding.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <deque>
#include <vector>

#include "gamesim/game_world.h"
#include "online/complete_mapping_plan.h"
#include "support/universe_fixture.h"

namespace nvq {
namespace {

// Plays the complete-mapping plan against a generated world with no session or host between them.
// The benchmark keeps a queue of courses the plan asked for, answers the oldest with the world's
// shortest path and passes it to Shown, then compares the plan's progress with the total from
// WorldWarps. LinearThenCentred runs once before the timed loop, on a table of its own filled by
// Learn and summed by Count, to give the courses and warps the plan is measured against.
std::int64_t WorldWarps(const GameWorld& world) {
  std::int64_t total = 0;
  for (int s = 1; s <= world.sectorCount; ++s)
    total += static_cast<std::int64_t>(world.warps[s].size());
  return total;
}

// The steps of the world's path from -> to, as a course evaluation stores them into known.
void Learn(const GameWorld& world, std::vector<std::vector<std::uint16_t>>& known, int from,
           int to) {
  const std::vector<std::uint16_t> path = world.ShortestPath(from, to);
  // A path 1, 7, 9 gives the steps 1 to 7 and 7 to 9. Written as i + 1 < size, the test also holds
  // for an empty path, where size - 1 would wrap around.
  for (std::size_t i = 0; i + 1 < path.size(); ++i) {
    auto& list = known[path[i]];
    // A sector keeps at most six different warps; a repeated one, or a seventh, is dropped.
    if (list.size() < 6 && std::find(list.begin(), list.end(), path[i + 1]) == list.end()) {
      list.push_back(path[i + 1]);
    }
  }
}

std::int64_t Count(const std::vector<std::vector<std::uint16_t>>& known) {
  std::int64_t total = 0;
  for (const auto& list : known) total += static_cast<std::int64_t>(list.size());
  return total;
}

// The linear job, then the centred job, on an empty universe: the courses they plot and the
// warps they learn.
void LinearThenCentred(const GameWorld& world, std::int64_t& courses, std::int64_t& warps) {
  const int n = world.sectorCount;
  std::vector<std::vector<std::uint16_t>> known(static_cast<std::size_t>(n) + 1);
  // Finds the first sector from s on without a known warp. The result n means there is none below
  // n; sector n itself is not tested.
  const auto noInfoFrom = [&](int s) {
    while (s < n && !known[static_cast<std::size_t>(s)].empty()) ++s;
    return s;
  };
  courses = 0;
  int work = noInfoFrom(1);
  int next = work < n ? noInfoFrom(work + 1) : n;
  while (work < n && next < n) {
    Learn(world, known, work, next);
    ++courses;
    work = next;
    // Searched only after the course is learnt, so sectors it passed through are skipped. If the
    // course from 1 to 2 runs 1, 3, 2, work becomes 2 and next becomes 4.
    if (work < n) next = noInfoFrom(work + 1);
  }
  // Each sector from 2 to n - 1 is plotted from sector 1 and back, known or not, so 1000 sectors
  // add 1996 courses.
  for (int s = 2; s < n; ++s) {
    Learn(world, known, 1, s);
    Learn(world, known, s, 1);
    courses += 2;
  }
  warps = Count(known);
}

void BM_CompleteMappingPlan(benchmark::State& state) {
  const int sectors = static_cast<int>(state.range(0));
  const auto pipeline = static_cast<std::size_t>(state.range(1));
  const GameWorld world = GenerateWorld(11, sectors);
  const double total = static_cast<double>(WorldWarps(world));
  std::int64_t courses = 0;
  std::int64_t at95 = 0;
  std::int64_t at99 = 0;
  std::int64_t falseWarps = 0;
  double coverage = 0;
  std::int64_t estimateLeft = -1;
  std::int64_t referenceCourses = 0;
  std::int64_t referenceWarps = 0;
  LinearThenCentred(world, referenceCourses, referenceWarps);
  std::int64_t atReference = 0;
  for (auto _ : state) {
    test::Universe universe(sectors, 1000);
    CompleteMappingPlan plan(universe.store());
    std::deque<CourseEnds> outstanding;
    // Zero means not reached yet, which lets each mark be set only at its first crossing.
    at95 = at99 = atReference = 0;
    for (;;) {
      // With a pipeline of 1 the plan has seen every answer before it chooses again. With 32 it
      // chooses while up to 31 answers are still outstanding.
      while (outstanding.size() < pipeline) {
        const std::optional<CourseEnds> next = plan.Next();
        if (!next) break;
        outstanding.push_back(*next);
      }
      // No next course only ends the filling above. The queued courses are still answered, and the
      // plan is asked again after each; the run ends when it offers nothing and the queue is
      // empty.
      if (outstanding.empty()) break;
      const CourseEnds course = outstanding.front();
      outstanding.pop_front();
      const std::vector<std::uint16_t> path = world.ShortestPath(course.from, course.to);
      plan.Shown(course, path);
      const double known = static_cast<double>(plan.CurrentProgress().warpsKnown);
      const std::int64_t done = plan.CurrentProgress().courses;
      const auto estimate = static_cast<double>(plan.CurrentProgress().estimateLeft.value_or(-1));
      if (at95 == 0 && known >= 0.95 * total) {
        at95 = done;
        state.counters["estimate_left_at_95"] = estimate;
        state.counters["world_left_at_95"] = total - known;
      }
      if (at99 == 0 && known >= 0.99 * total) {
        at99 = done;
        state.counters["estimate_left_at_99"] = estimate;
        state.counters["world_left_at_99"] = total - known;
      }
      if (atReference == 0 && known >= static_cast<double>(referenceWarps)) atReference = done;
      // Records the coverage after half, one and two courses per sector: with 5000 sectors that is
      // after 2500, 5000 and 10000 courses, under the names 50, 100 and 200 per 100.
      for (const int share : {1, 2, 4}) {
        if (done == sectors * share / 2) {
          state.counters["coverage_after_" + std::to_string(share * 50) + "_per_100"] =
              known / total;
        }
      }
    }
    const CompleteMappingPlan::Progress progress = plan.CurrentProgress();
    courses = progress.courses;
    coverage = static_cast<double>(progress.warpsKnown) / total;
    estimateLeft = progress.estimateLeft.value_or(-1);
    falseWarps = 0;
    for (int s = 1; s <= sectors; ++s) {
      // Asks the plan about every ordered pair, 25 million for 5000 sectors, and searches the
      // world's list only for pairs it knows. This runs inside the timed loop, so it is part of
      // the reported time.
      for (int t = 1; t <= sectors; ++t) {
        if (plan.Knows(static_cast<std::uint16_t>(s), static_cast<std::uint16_t>(t)) &&
            std::find(world.warps[s].begin(), world.warps[s].end(), t) == world.warps[s].end()) {
          ++falseWarps;
        }
      }
    }
  }
  state.counters["courses"] = static_cast<double>(courses);
  state.counters["per_sector"] = static_cast<double>(courses) / sectors;
  state.counters["coverage_at_stop"] = coverage;
  state.counters["courses_to_95"] = static_cast<double>(at95);
  state.counters["courses_to_99"] = static_cast<double>(at99);
  state.counters["false_warps"] = static_cast<double>(falseWarps);
  state.counters["estimate_left_at_stop"] = static_cast<double>(estimateLeft);
  state.counters["world_left_at_stop"] = total * (1 - coverage);
  state.counters["linear_centred_courses"] = static_cast<double>(referenceCourses);
  state.counters["linear_centred_coverage"] = static_cast<double>(referenceWarps) / total;
  state.counters["courses_to_linear_centred"] = static_cast<double>(atReference);
}
BENCHMARK(BM_CompleteMappingPlan)
    ->Args({1000, 1})
    ->Args({2000, 1})
    ->Args({2000, 32})
    ->Args({5000, 32})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

}  // namespace
}  // namespace nvq
