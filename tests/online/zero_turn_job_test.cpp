/*
 * Runs the zero turn mapping job against a scripted game and checks which courses it asks for and
 * which warps the universe learns from the replies. A test first sets which sectors have warps,
 * then feeds a prompt and lets the session pass or run. ScriptedGame answers each request with the
 * text from route and lists the pairs in courses. The job chooses its next pair from the universe
 * that earlier replies have changed, so the order of the courses matters.
 */
#include "online/zero_turn_job.h"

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
// Plots from one sector without warps to the next one without.
constexpr int kLinear = 2;
// Plots between sector 1 and each sector without warps, there and back.
constexpr int kCentered = 3;

// Every sector below the last has a known warp, except those listed.
void KnowAllBut(Universe& u, const std::set<int>& unknown) {
  for (long n = 1; n < u->SectorCount(); ++n) {
    // A single warp is enough for the job to pass over a sector, so all of them can simply lead to
    // sector 1.
    if (unknown.count(static_cast<int>(n)) == 0) u.Warps(n, {1});
  }
}

TEST(ZeroTurnJob, FinishesAtOnceWhenThereIsNothingToMap) {
  struct Case {
    const char* name;
    int mode;
    std::uint16_t centeredResume;
  };
  const std::vector<Case> cases = {
      {"linear: every sector below the last has warps", kLinear, 2},
      {"centered: resume point at the last sector", kCentered, 1000},
      {"centered: resume point beyond it", kCentered, 4000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ScriptedSession s(c.mode);
    KnowAllBut(s.u, {});
    s.u->CenteredResume = c.centeredResume;
    s.Feed(ScriptedGame::kCommandPrompt);
    // One pass must be enough: the job sees that no work is left before it sends anything, even to
    // activate the computer.
    s.Pass();
    EXPECT_EQ(s.Step, OnlineJobContext::kStepFinished);
    EXPECT_EQ(s.statuses,
              (std::vector<std::string>{"Initializing...", "Zero Turn Mapping finished"}));
    EXPECT_EQ(s.sent, "");
  }
}

// The first pair is 5 and 7. The reply "5 > 9 > 7" gives 5 a warp to 9 and 9 a warp to 7, so 9
// drops out and the next pair is 7 and 12. Then 12 has no partner and the job ends: the last
// sector has no warps either, but must not be taken as one. Unused places in a sector's warps are
// 0.
TEST(ZeroTurnJob, LinearRescansAfterEveryCourseAndNeverUsesTheLastSector) {
  ScriptedSession s(kLinear);
  KnowAllBut(s.u, {5, 7, 9, 12});
  ScriptedGame game(s);
  game.route = [](int from, int to) {
    if (from == 5) return std::string("5 > 9 > 7");  // sector 9 learns a warp on the way
    return std::to_string(from) + " > " + std::to_string(to);
  };
  s.Feed(ScriptedGame::kCommandPrompt);
  s.Run();
  EXPECT_EQ(s.Step, OnlineJobContext::kStepFinished);
  EXPECT_EQ(game.courses, (Courses{{5, 7}, {7, 12}}));
  EXPECT_EQ(s.StatusText(), "Zero Turn Mapping finished");
  EXPECT_EQ(WarpsOf(s.u, 5), (Warps{9, 0, 0, 0, 0, 0}));
  EXPECT_EQ(WarpsOf(s.u, 9), (Warps{7, 0, 0, 0, 0, 0}));
  EXPECT_EQ(WarpsOf(s.u, 7), (Warps{12, 0, 0, 0, 0, 0}));
  EXPECT_EQ(s.Pending(), false);
}

TEST(ZeroTurnJob, CenteredPlotsBothWaysAndMovesTheResumePointAfterEachPair) {
  ScriptedSession s(kCentered);
  // Starts at 2, so sector 1, the centre of every course, has no warps at first.
  for (long n = 2; n < s.u->SectorCount(); ++n) {
    if (n != 7 && n != 10) s.u.Warps(n, {1});
  }
  s.u->CenteredResume = 2;
  // Goes with the computer prompt fed below: the job can skip the activation and send its course
  // request in the first pass.
  s.program.ComputerReady = true;
  ScriptedGame game(s, true);
  std::vector<int> resumeAtCourse;
  game.route = [&](int from, int to) {
    // Notes the resume point while a course is being answered. Both courses of a pair must see the
    // old value, so that a run broken off between them would ask for the whole pair again. After 7
    // it becomes 8, and after 10 it becomes 11, where it stays though the search runs on to the
    // end.
    resumeAtCourse.push_back(s.u->CenteredResume);
    return std::to_string(from) + " > " + std::to_string(to);
  };
  s.Feed(ScriptedGame::kComputerPrompt);
  s.Pass();
  EXPECT_EQ(s.TakeSent(), "f1\r") << "at the computer already: f and the first sector at once";
  s.Run();
  EXPECT_EQ(game.courses, (Courses{{1, 7}, {7, 1}, {1, 10}, {10, 1}}));
  EXPECT_EQ(resumeAtCourse, (std::vector<int>{2, 2, 8, 8}));
  EXPECT_EQ(s.u->CenteredResume, 11);
  EXPECT_EQ(s.StatusText(), "Zero Turn Mapping finished");
  EXPECT_EQ(WarpsOf(s.u, 7), (Warps{1, 0, 0, 0, 0, 0}));
  EXPECT_EQ(WarpsOf(s.u, 10), (Warps{1, 0, 0, 0, 0, 0}));
}

TEST(ZeroTurnJob, ACourseReplyWithoutDisplayPausesAndStartSearchesAgain) {
  ScriptedSession s(kLinear);
  KnowAllBut(s.u, {5, 9});
  ScriptedGame game(s);
  // An empty route makes the game reply without a course display, which the job cannot evaluate.
  game.route = [](int, int) { return std::string(); };
  s.Feed(ScriptedGame::kCommandPrompt);
  s.Run();
  EXPECT_FALSE(s.running);
  EXPECT_EQ(s.StatusText(), "P A U S E D");
  EXPECT_EQ(s.Step, 40);
  s.Start();
  EXPECT_EQ(s.StatusText(), "Evaluating course information");
  // The display arrives late, after Start. The job must take it as the answer to the request it
  // has already sent.
  s.Receive("\r\nThe shortest path (1 hops, 0 turns) from sector 5 to sector 9 is:\r\n5 > 9\r\n" +
            std::string(ScriptedGame::kComputerPrompt));
  s.Run();
  EXPECT_EQ(s.pauses, 1);
  EXPECT_EQ(s.StatusText(), "Zero Turn Mapping finished");
  EXPECT_EQ(WarpsOf(s.u, 5), (Warps{9, 0, 0, 0, 0, 0}));
  // "Sending course data" appears once, so Start did not ask the game again. Sector 9 is then the
  // only one left without warps, and a single sector makes no pair.
  EXPECT_EQ(s.statuses, (std::vector<std::string>{
                            "Initializing...", "Activating Ship Computer", "Sending course data",
                            "Waiting for reply...", "Evaluating course information", "P A U S E D",
                            "Evaluating course information", "Evaluating course information",
                            "Zero Turn Mapping finished"}));
}

}  // namespace
}  // namespace nvq::test
