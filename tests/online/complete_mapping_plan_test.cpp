/*
 * Plays the game host for the mapping plan: courses taken from Next are answered with the shortest
 * paths of a generated world through Shown, or handed back through Lost. The tests then check
 * which warps the plan has drawn from those paths, that sectors already explored stay as stored,
 * and that a saved state either resumes exactly or is refused without effect. Each course taken
 * counts as outstanding until one of the two calls returns it.
 */
#include "online/complete_mapping_plan.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <set>
#include <string>

#include "gamesim/game_world.h"
#include "support/universe_fixture.h"

namespace nvq::test {
namespace {

constexpr int kSectors = 1000;

// Counts one-way warps, so a link open in both directions counts twice, just as Knows is asked for
// ordered pairs. Sectors are numbered from 1, and entry 0 is skipped.
std::int64_t WorldWarps(const GameWorld& world) {
  std::int64_t total = 0;
  for (int s = 1; s <= world.sectorCount; ++s) total += std::ssize(world.warps[s]);
  return total;
}

// Answers the plan's courses with the world's paths, `window` of them outstanding, until it
// ends or `courses` have been answered; every course asked is recorded.
std::vector<CourseEnds> Answer(CompleteMappingPlan& plan, const GameWorld& world,
                               std::size_t window, std::int64_t courses = 1'000'000) {
  std::vector<CourseEnds> asked;
  std::deque<CourseEnds> outstanding;
  for (std::int64_t n = 0; n < courses; ++n) {
    while (outstanding.size() < window) {
      const std::optional<CourseEnds> next = plan.Next();
      // No course now does not mean the plan is done: replies still outstanding may give it more
      // to ask, so the outer loop ends only when the queue is empty too.
      if (!next) break;
      asked.push_back(*next);
      outstanding.push_back(*next);
    }
    if (outstanding.empty()) break;
    const CourseEnds course = outstanding.front();
    outstanding.pop_front();
    plan.Shown(course, world.ShortestPath(course.from, course.to));
  }
  // When the course limit stops the loop, up to window - 1 courses are unanswered; with 3000
  // answers and a window of 4 that is 3. Handing them back leaves none in flight when the caller
  // saves the state.
  for (const CourseEnds& course : outstanding) plan.Lost(course);
  return asked;
}

TEST(CompleteMappingPlan, LearnsNearlyEveryWarpAndNoneTheWorldLacks) {
  const GameWorld world = GenerateWorld(5, kSectors);
  for (const std::size_t window : {1, 16}) {
    SCOPED_TRACE(window);
    Universe u(kSectors, 1000);
    CompleteMappingPlan plan(u.store());
    const std::vector<CourseEnds> asked = Answer(plan, world, window);
    ASSERT_TRUE(plan.Finished());
    std::int64_t known = 0;
    for (int s = 1; s <= kSectors; ++s) {
      for (int t = 1; t <= kSectors; ++t) {
        if (!plan.Knows(static_cast<std::uint16_t>(s), static_cast<std::uint16_t>(t))) continue;
        ++known;
        // A warp the world lacks is an error however few there are, whereas up to one in a hundred
        // may stay unlearned.
        EXPECT_NE(std::find(world.warps[s].begin(), world.warps[s].end(), t), world.warps[s].end())
            << s << " -> " << t;
      }
    }
    // The plan's own tally must agree with the count over all pairs.
    EXPECT_EQ(plan.CurrentProgress().warpsKnown, known);
    EXPECT_GE(static_cast<double>(known), 0.99 * static_cast<double>(WorldWarps(world)));
    std::set<std::pair<int, int>> distinct;
    for (const CourseEnds& c : asked) {
      EXPECT_NE(c.from, c.to);
      distinct.emplace(c.from, c.to);
    }
    // With 2000 courses asked, more than 1800 must differ.
    EXPECT_GT(distinct.size(), asked.size() * 9 / 10) << "hardly a course asked twice";
  }
}

TEST(CompleteMappingPlan, ExploredSectorsAreCompleteAndNeverAskedFrom) {
  const GameWorld world = GenerateWorld(6, kSectors);
  Universe u(kSectors, 1000);
  // Sector 10 was seen first-hand with one warp only: no course starts there, and none adds to
  // it, though the world has more.
  ASSERT_GT(world.warps[10].size(), 1U);
  u.Warps(10, {world.warps[10][0]});
  CompleteMappingPlan plan(u.store());
  // The stored warp counts before a course has been answered: the plan takes it from the universe.
  EXPECT_EQ(plan.CurrentProgress().warpsKnown, 1);
  for (const CourseEnds& c : Answer(plan, world, 8)) EXPECT_NE(c.from, 10);
  // Starts at 1 because warp 0 is the one stored above. Paths from other sectors may run through
  // sector 10 and show these warps, and the plan must still ignore them.
  for (std::size_t i = 1; i < world.warps[10].size(); ++i) {
    EXPECT_FALSE(plan.Knows(10, world.warps[10][i]));
  }
}

TEST(CompleteMappingPlan, ALostCourseIsAskedAgain) {
  Universe u(kSectors, 1000);
  CompleteMappingPlan plan(u.store());
  const std::optional<CourseEnds> first = plan.Next();
  ASSERT_TRUE(first);
  EXPECT_EQ(plan.Outstanding(), 1);
  plan.Lost(*first);
  EXPECT_EQ(plan.Outstanding(), 0);
  EXPECT_EQ(plan.Next(), first);
}

TEST(CompleteMappingPlan, ASavedStateResumesWhereThePlanStood) {
  const GameWorld world = GenerateWorld(7, kSectors);
  Universe u(kSectors, 1000);
  CompleteMappingPlan plan(u.store());
  Answer(plan, world, 4, 3000);
  const std::string saved = plan.SaveText();
  ASSERT_TRUE(saved.starts_with(CompleteMappingPlan::kStateHeader));

  CompleteMappingPlan resumed(u.store());
  std::string error;
  ASSERT_TRUE(resumed.Restore(saved, error)) << error;
  EXPECT_EQ(resumed.CurrentProgress().courses, plan.CurrentProgress().courses);
  EXPECT_EQ(resumed.CurrentProgress().round, plan.CurrentProgress().round);
  // Compared as a bool, so that a mismatch does not print both long texts.
  EXPECT_TRUE(resumed.SaveText() == saved);
}

TEST(CompleteMappingPlan, AMalformedStateIsRefusedAndChangesNothing) {
  Universe u(kSectors, 1000);
  const std::string header(CompleteMappingPlan::kStateHeader);
  // Round 2 comes with two yields, one for each round; the case with the single yield 3 is refused
  // for that reason.
  const std::string good =
      header + "\nsectors 1000\ncourses 5\nround 2 7 0\nyields 3 4\ncovered 1 2\n";
  struct Case {
    const char* name;
    std::string text;
    const char* error;
  };
  // The pairs probe both edges of the range 1 to 1000. The last text exceeds the limit by the
  // length of the header.
  const std::vector<Case> cases = {
      {"another file", "hello\n", "not a complete-mapping state"},
      {"another universe", header + "\nsectors 2000\n", "made for a universe of 2000 sectors"},
      {"a sector beyond the universe", good + "no 1 1001\n", "a line that is no pair of sectors"},
      {"sector 0", good + "no 0 5\n", "a line that is no pair of sectors"},
      {"a negative count", header + "\nsectors 1000\ncourses -5\n", "no course count"},
      {"a yield missing", header + "\nsectors 1000\ncourses 5\nround 2 7 0\nyields 3\n",
       "no yield for every round"},
      {"too large", header + std::string(CompleteMappingPlan::kMaxStateBytes, '\n'),
       "larger than a mapping state can be"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CompleteMappingPlan plan(u.store());
    // Several texts go wrong only after valid lines, so Restore must not leave the earlier lines
    // applied when a later one fails.
    const std::string before = plan.SaveText();
    std::string error;
    EXPECT_FALSE(plan.Restore(c.text, error));
    EXPECT_EQ(error, c.error);
    EXPECT_EQ(plan.SaveText(), before);
  }
  // The same base text with a valid pair is accepted, which shows that the refusals above come
  // from the added line.
  CompleteMappingPlan plan(u.store());
  std::string error;
  EXPECT_TRUE(plan.Restore(good + "no 3 4\n", error)) << error;
  EXPECT_EQ(plan.CurrentProgress().courses, 5);
}

}  // namespace
}  // namespace nvq::test
