/*
 * Runs the course pipeline against a scripted game: a list hands out courses, the pipeline types
 * them into the session, and the game's displays come back to the list as shown or lost. Replies
 * are matched to requests in the order asked, and the warps of accepted paths are stored in the
 * universe. A missing or odd reply turns pipelining off for good within a test, after which
 * courses go out one at a time. Time moves by hand where a test needs the settling or silence
 * period to pass.
 */
#include "online/course_pipeline.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "online/scripted_session.h"

namespace nvq::test {
namespace {

// A fixed list of courses; a lost one is asked again before the rest.
struct ListSource final : CourseSource {
  explicit ListSource(std::vector<CourseEnds> list) : courses(std::move(list)) {}
  std::optional<CourseEnds> NextCourse() override {
    if (!again.empty()) {
      // Taken from the back: of several lost courses, the one reported last is asked first.
      const CourseEnds course = again.back();
      again.pop_back();
      return course;
    }
    if (next == courses.size()) return std::nullopt;
    return courses[next++];
  }
  void CourseShown(CourseEnds asked, std::span<const std::uint16_t> path) override {
    shown.emplace_back(asked, std::vector<std::uint16_t>(path.begin(), path.end()));
  }
  void CourseLost(CourseEnds asked) override {
    lost.push_back(asked);
    // There is no limit on repeats, so a game that drops a course each time would have it asked
    // again each time.
    again.push_back(asked);
  }

  std::vector<CourseEnds> courses;
  std::size_t next = 0;
  std::vector<CourseEnds> again;
  std::vector<std::pair<CourseEnds, std::vector<std::uint16_t>>> shown;
  std::vector<CourseEnds> lost;
};

const std::vector<CourseEnds> kFour = {{1, 5}, {2, 6}, {3, 7}, {4, 8}};

// A session at the computer prompt, its game and the pipeline, run pass by pass.
struct Rig {
  explicit Rig(int window, std::vector<CourseEnds> list = kFour)
      : pipeline(window), source(std::move(list)) {
    s.Feed(ScriptedGame::kComputerPrompt);
  }
  // The first pass, and the host resting at its prompt long enough for the first requests.
  void Begin() {
    // The first step finds the prompt but sends nothing; only a step made after kSettle has passed
    // sends the first requests.
    pipeline.Step(s, source);
    s.now += CoursePipeline::kSettle;
    pipeline.Step(s, source);
  }
  // Passes until the pipeline is idle at the prompt, a failure pause or the bound.
  void Run(int limit = 1000) {
    for (int i = 0; i < limit && s.running; ++i) {
      s.Pass();
      // Both conditions are needed: the pipeline may have nothing to do while game output is still
      // waiting to be read.
      if (!pipeline.Step(s, source) && !s.Pending()) return;
    }
  }
  std::vector<CourseEnds> Shown() const {
    std::vector<CourseEnds> ends;
    for (const auto& [course, path] : source.shown) ends.push_back(course);
    return ends;
  }
  // Looks in the universe, not in the source's records, so it tells what the pipeline stored and
  // not merely what it reported.
  bool Knows(long from, std::uint16_t to) {
    for (const std::uint16_t w : s.u.Sector(from).Warps) {
      if (w == to) return true;
    }
    return false;
  }

  // Stands before game, which is built from it: members are initialised in the order of their
  // declaration.
  ScriptedSession s{0};
  ScriptedGame game{s, true};
  CoursePipeline pipeline;
  ListSource source;
};

TEST(CoursePipeline, TypesAheadAndMatchesEveryReplyToItsRequest) {
  Rig r(3);
  r.pipeline.Step(r.s, r.source);
  EXPECT_EQ(r.s.TakeSent(), "") << "not before the host has rested at its prompt";
  r.s.now += CoursePipeline::kSettle;
  r.pipeline.Step(r.s, r.source);
  // The window of 3 holds back the fourth course until a reply frees a place.
  EXPECT_EQ(r.s.TakeSent(), "f1\r5\rf2\r6\rf3\r7\r") << "three requests before any reply";
  r.Run();
  EXPECT_EQ(r.Shown(), kFour);
  EXPECT_EQ(r.source.shown[2].second, (std::vector<std::uint16_t>{3, 7}));
  EXPECT_TRUE(r.source.lost.empty());
  EXPECT_TRUE(r.pipeline.Pipelined());
  for (const CourseEnds& c : kFour) EXPECT_TRUE(r.Knows(c.from, c.to)) << c.from;
}

TEST(CoursePipeline, ARefusalInTheMiddleOfTheWindowAnswersItsCourseOnly) {
  Rig r(4);
  r.game.route = [](int from, int to) {
    // An empty route makes the game refuse the course. The refusal reaches the source as a shown
    // course with an empty path, so it is not asked again as a lost one would be.
    return from == 2 ? std::string() : std::to_string(from) + " > 9 > " + std::to_string(to);
  };
  r.Begin();
  r.Run();
  EXPECT_EQ(r.Shown(), kFour);
  EXPECT_TRUE(r.source.shown[1].second.empty()) << "no route from 2 to 6";
  EXPECT_EQ(r.source.shown[3].second, (std::vector<std::uint16_t>{4, 9, 8}));
  EXPECT_TRUE(r.pipeline.Pipelined());
  EXPECT_FALSE(r.Knows(2, 9));
  EXPECT_TRUE(r.Knows(4, 9));
}

TEST(CoursePipeline, ADroppedRequestTurnsPipeliningOffAndIsAskedAgainOneAtATime) {
  Rig r(3);
  int drops = 0;
  // The counter moves only for courses from sector 2, so the first such request is dropped and the
  // repeat is answered.
  r.game.drop = [&](int from, int) { return from == 2 && drops++ == 0; };
  r.Begin();
  r.Run();
  EXPECT_FALSE(r.pipeline.Pipelined());
  EXPECT_EQ(r.pipeline.FallbackReason(), "the host dropped a course");
  EXPECT_EQ(r.source.lost, (std::vector<CourseEnds>{{2, 6}}));
  // The reply to 1 > 5 lets 4 > 8 out before the reply to 3 > 7 reveals the gap. So 4 > 8 is still
  // answered in its turn, and 2 > 6 comes last.
  EXPECT_EQ(r.Shown(), (std::vector<CourseEnds>{{1, 5}, {3, 7}, {4, 8}, {2, 6}}));
  EXPECT_TRUE(r.Knows(2, 6));
  EXPECT_NE(std::find(r.s.statuses.begin(), r.s.statuses.end(),
                      "Pipelining off: the host dropped a course"),
            r.s.statuses.end());
  // Once off, the destination waits for its question, as today's dialogue does.
  EXPECT_TRUE(r.s.sent.ends_with("f2\r6\r"));
}

TEST(CoursePipeline, AHostSilentWithRequestsOutstandingHasDroppedThem) {
  Rig r(4);
  int drops = 0;
  // The dropped course is the last one, so no later reply can reveal the gap and only the silence
  // can.
  r.game.drop = [&](int from, int) { return from == 4 && drops++ == 0; };
  r.Begin();
  r.Run();
  EXPECT_TRUE(r.pipeline.Pipelined()) << "not before the silence has lasted";
  EXPECT_EQ(r.pipeline.Outstanding(), 1);
  r.s.now += CoursePipeline::kSilentHost + std::chrono::milliseconds(1);
  r.Run();
  EXPECT_EQ(r.pipeline.FallbackReason(), "no answer from the host");
  EXPECT_EQ(r.source.lost, (std::vector<CourseEnds>{{4, 8}}));
  EXPECT_EQ(r.Shown(), kFour);
}

TEST(CoursePipeline, NothingIsStoredUnderAPairThatWasNotAsked) {
  struct Case {
    const char* name;
    std::string reason;
    bool inject;  // a display of a course never asked arrives among the replies
  };
  for (const Case& c :
       {Case{"a path that does not end where its heading says", "a display unlike its heading",
             false},
        Case{"a reply to a course not asked", "a reply to no course asked", true}}) {
    SCOPED_TRACE(c.name);
    Rig r(3);
    r.game.route = [&](int from, int to) {
      // Without the injected display, the course from 2 to 6 gets the path 2 > 9, which ends in
      // the wrong sector for its heading.
      return std::to_string(from) + " > " + std::to_string(!c.inject && from == 2 ? 9 : to);
    };
    r.Begin();
    if (c.inject) {
      // Arrives after the first three requests have gone out, so it meets a full window in which
      // no course runs from 11 to 12.
      r.s.Receive(
          "\r\nThe shortest path (1 hops, 0 turns) from sector 11 to sector 12 is:\r\n"
          "11 > 12\r\n\r\n");
    }
    r.Run();
    EXPECT_EQ(r.pipeline.FallbackReason(), c.reason);
    EXPECT_FALSE(r.Knows(2, 9));
    EXPECT_FALSE(r.Knows(11, 12));
    // One at a time, the same display again is the failure pause of today's dialogue.
    EXPECT_EQ(r.s.pauses, c.inject ? 0 : 1);
    for (const CourseEnds& course : kFour) {
      if (c.inject || course.from != 2) {
        EXPECT_TRUE(r.Knows(course.from, course.to));
      }
    }
  }
}

TEST(CoursePipeline, WindowOneIsTodaysDialogue) {
  Rig r(1, {{1, 5}, {2, 6}});
  r.pipeline.Step(r.s, r.source);
  // A window of 1 sends in the very first step, without the settling time that a wider window
  // waits for.
  EXPECT_EQ(r.s.TakeSent(), "f1\r") << "the destination waits for its question";
  r.Run();
  EXPECT_EQ(r.s.sent, "f1\r5\rf2\r6\r");
  EXPECT_EQ(r.Shown(), (std::vector<CourseEnds>{{1, 5}, {2, 6}}));
  EXPECT_FALSE(r.pipeline.Pipelined());
  // An empty reason tells a pipeline that was never on from one that had to fall back.
  EXPECT_TRUE(r.pipeline.FallbackReason().empty());
}

}  // namespace
}  // namespace nvq::test
