/*
 * Drives the dead-end search against a scripted game that answers course requests from a route
 * function. The job walks the sectors upwards from the resume point and examines each unexplored
 * one with exactly one known warp. It plots courses out of that sector to random targets and looks
 * for a second way out; four courses without one confirm the dead end.
 */
#include "online/dead_end_job.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>
#include <vector>

#include "capture/capture_test_support.h"
#include "online/scripted_session.h"

namespace nvq::test {
namespace {

using Courses = std::vector<std::pair<int, int>>;
constexpr int kDeadEnd = 4;

// Every sector is explored except those listed.
void ExploreAllBut(Universe& u, const std::set<int>& unexplored) {
  for (long n = 1; n <= u->SectorCount(); ++n) {
    if (unexplored.count(static_cast<int>(n)) == 0) u.Warps(n, {});
  }
}

// A session already at the computer prompt with a game attached, so that a test starts with the
// search itself.
struct DeadEndRun {
  explicit DeadEndRun(const std::set<int>& unexplored) : game(s, true) {
    ExploreAllBut(s.u, unexplored);
    s.program.ComputerReady = true;
    s.Feed(ScriptedGame::kComputerPrompt);
  }
  // Must stay declared before game: members are constructed in this order, and game is given the
  // session.
  ScriptedSession s{kDeadEnd};
  ScriptedGame game;
};

TEST(DeadEndJob, AResumePointAtTheLastSectorFinishesOnTheFirstPass) {
  DeadEndRun run({});
  run.s.u->DeadEndResume = 1000;
  run.s.Pass();
  EXPECT_EQ(run.s.statuses,
            (std::vector<std::string>{"Searching dead-end sector", "Dead-end Mapping finished"}));
  EXPECT_EQ(run.s.sent, "");
}

TEST(DeadEndJob, FourCoursesWithoutASecondWarpConfirmTheDeadEnd) {
  DeadEndRun run({20, 30, 40});
  // Sector 20 is the only candidate, since 30 and 40 are unexplored but have no known warp.
  run.s.u.Warps(20, {21}, false);  // the candidate; 21 does not lead back
  // The candidate itself may be drawn as a target, and that course counts like the others.
  run.s.randoms = {30, 40, 20, 30};
  run.game.route = [](int from, int to) {
    if (from == 21) return std::string("21 > 20");
    return std::to_string(from) + " > 21 > " + std::to_string(to);  // always through 21
  };
  run.s.Run();
  // The first course starts at the neighbour because 21 has no known warp to 20. The four random
  // courses from 20 follow.
  EXPECT_EQ(run.game.courses, (Courses{{21, 20}, {20, 30}, {20, 40}, {20, 20}, {20, 30}}));
  EXPECT_EQ(run.s.deadEnds, (std::vector<std::uint16_t>{20}));
  EXPECT_EQ(run.s.u->DeadEndResume, 20);
  // Tries ends one above the number of random courses; the course from the neighbour is not
  // counted.
  EXPECT_EQ(run.s.Tries, 5);
  EXPECT_EQ(run.s.StatusText(), "Dead-end Mapping finished");
  const std::vector<std::string>& st = run.s.statuses;
  // Only the start is compared, because the course statuses repeat with each further course.
  EXPECT_EQ(
      std::vector<std::string>(st.begin(), st.begin() + 6),
      (std::vector<std::string>{"Searching dead-end sector", "Checking for one-way warp",
                                "Sending course data", "Waiting for reply...",
                                "Evaluating course information", "Checking for additional warp"}));
  EXPECT_NE(std::find(st.begin(), st.end(), "Dead end 20 confirmed"), st.end());
}

TEST(DeadEndJob, ASecondWarpEndsTheTriesAndIsNoDeadEnd) {
  struct Case {
    const char* name;
    int secondWarpAtCourse;  // random course that reveals a second way out
    int randomCourses;
  };
  // The two ends of the range: a second warp seen at once saves the other courses, and one seen in
  // the fourth and last course still prevents the confirmation.
  const std::vector<Case> cases = {
      {"from the first random course: two tries, one course", 1, 1},
      {"from the fourth random course", 4, 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DeadEndRun run({20, 30});
    run.s.u.Warps(20, {21}, false);
    run.s.u.Warps(21, {20});  // the neighbour leads back: no course from it
    int course = 0;
    run.game.route = [&](int from, int to) {
      ++course;
      // Going through 22 gives sector 20 a second warp beside the known 21.
      const std::string via = course == c.secondWarpAtCourse ? " > 22 > " : " > 21 > ";
      return std::to_string(from) + via + std::to_string(to);
    };
    run.s.Run();
    EXPECT_EQ(course, c.randomCourses);
    EXPECT_EQ(run.game.courses.front().first, 20) << "the random courses follow at once";
    EXPECT_EQ(run.s.Tries, c.randomCourses + 1);
    EXPECT_TRUE(run.s.deadEnds.empty());
    EXPECT_EQ(WarpsOf(run.s.u, 20), (Warps{21, 22, 0, 0, 0, 0}));
    // The resume point moves to an examined candidate even when it turns out not to be a dead end.
    EXPECT_EQ(run.s.u->DeadEndResume, 20);
  }
}

TEST(DeadEndJob, PassesOverNonCandidatesOneSectorAPass) {
  DeadEndRun run({3, 4, 5});
  run.s.u->DeadEndResume = 2;
  run.s.u.Warps(2, {3});            // explored
  run.s.u.Warps(4, {3, 5}, false);  // two known warps
  // 3 and 5 have no known warp
  run.s.Pass();  // activation, search start, sector 2
  EXPECT_EQ(run.s.WorkSector, 3);
  run.s.Pass();
  EXPECT_EQ(run.s.WorkSector, 4);
  run.s.Pass();
  EXPECT_EQ(run.s.WorkSector, 5);
  run.s.Run();
  EXPECT_EQ(run.s.sent, "");
  EXPECT_EQ(run.s.StatusText(), "Dead-end Mapping finished");
  EXPECT_EQ(run.s.u->DeadEndResume, 2) << "no candidate was examined";
}

TEST(RandomUnexploredSector, DrawsOnlyUnexploredSectorsAndZeroWhenThereAreNone) {
  ScriptedSession all(kDeadEnd);
  ExploreAllBut(all.u, {});
  // Without this result, drawing until an unexplored sector turns up would not end.
  EXPECT_EQ(RandomUnexploredSector(all), 0);

  ScriptedSession some(kDeadEnd);
  ExploreAllBut(some.u, {17, 1000});
  // 1, 2 and 999 are explored and have to be drawn again, so the first call uses three numbers and
  // the second uses two.
  some.randoms = {1, 2, 17, 999, 1000};
  // Loads an explored sector. Had the draws gone through CurSector, it would now hold unexplored
  // sector 1000 and the check below would fail.
  some.u->GetSector(5);
  EXPECT_EQ(RandomUnexploredSector(some), 17);
  EXPECT_EQ(RandomUnexploredSector(some), 1000) << "the last sector can be drawn";
  EXPECT_EQ(some.u->CurSector.Explored, 1) << "CurSector is left as it was";
}

}  // namespace
}  // namespace nvq::test
