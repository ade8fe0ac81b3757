/*
 * Tests the loop that runs an online session without a screen: when it makes the next pass at
 * once, when it waits on the line, and which outcome ends it. Time comes from a manual clock that
 * only the recorded waits move, so the tests take no real time and the timeouts are exact.
 */
#include "online/headless_session.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "online/session_fixture.h"

namespace nvq::test {
namespace {

using std::chrono::milliseconds;

// Records every wait; the time passes as if nothing arrived, unless the test's host speaks.
class RecordingWait final : public DescriptorWait {
 public:
  explicit RecordingWait(ManualClock& clock) : clock_(clock) {}
  struct Call {
    int fd;
    milliseconds timeout;
  };
  std::vector<Call> calls;
  std::function<void()> onWait;

  void Wait(int fd, bool, milliseconds timeout) override {
    calls.push_back({fd, timeout});
    // The clock moves by the full timeout before the host speaks, as if the data came at the very
    // end of the wait.
    clock_.Advance(timeout);
    if (onWait) onWait();
  }

 private:
  ManualClock& clock_;
};

TEST(RunSessionHeadless, PassesBackToBackWhileLinesWaitAndWaitsOnTheLineOtherwise) {
  SessionFixture f;
  OnlineSession& session = f.Open();
  f.Line().descriptor = 7;
  f.Line().Host("one\r\ntwo\r\nthree\r\n");
  RecordingWait wait(f.clock);
  const HeadlessOutcome outcome =
      RunSessionHeadless(session, f.driver, wait, f.clock, milliseconds(2500));
  EXPECT_EQ(outcome, HeadlessOutcome::kTimeLimit);
  ASSERT_EQ(wait.calls.size(), 3u) << "no wait before the three lines were read";
  for (const RecordingWait::Call& call : wait.calls) EXPECT_EQ(call.fd, 7);
  // With the limit at 2500 ms the waits are 1000, 1000 and 500 ms. Reading the three lines takes
  // no time on this clock.
  EXPECT_EQ(wait.calls[0].timeout, milliseconds(1000));
  EXPECT_EQ(wait.calls[2].timeout, milliseconds(500)) << "the last wait ends at the limit";
  EXPECT_EQ(session.LinesReceived(), 3);
}

TEST(RunSessionHeadless, AJobThatMovesOnGetsItsNextPassWithoutAWait) {
  SessionFixture f;
  OnlineSession& session = f.Open();
  f.job->step = [](OnlineJobContext& s, OnlineProgramState&) {
    // Step runs 0, 1, 2, 3 and then finished, which makes four passes. A changed step is enough to
    // skip the wait, even with no input.
    s.Step = static_cast<std::uint16_t>(s.Step == 3 ? OnlineJobContext::kStepFinished : s.Step + 1);
  };
  RecordingWait wait(f.clock);
  // Without a time limit only the job or the line can end the run.
  EXPECT_EQ(RunSessionHeadless(session, f.driver, wait, f.clock, std::nullopt),
            HeadlessOutcome::kFinished);
  EXPECT_TRUE(wait.calls.empty());
  EXPECT_EQ(f.job->seen.size(), 4u);
}

TEST(RunSessionHeadless, EndsAtTheFailurePauseOrWhenTheHostHangsUp) {
  SessionFixture paused;
  OnlineSession& pausing = paused.Open();
  paused.job->step = [](OnlineJobContext& s, OnlineProgramState&) {
    if (s.CurrentLine() == "no course") s.FailurePause();
  };
  RecordingWait pauseWait(paused.clock);
  // The text has no line end, so the job finds it as the current line, and only after the first
  // wait, since nothing is there before.
  pauseWait.onWait = [&] { paused.Line().Host("no course"); };
  EXPECT_EQ(RunSessionHeadless(pausing, paused.driver, pauseWait, paused.clock, std::nullopt),
            HeadlessOutcome::kFailurePause);
  EXPECT_EQ(pausing.StatusText(), "P A U S E D");

  SessionFixture closed;
  OnlineSession& closing = closed.Open();
  closed.Line().Host("bye\r\n");
  // The hang-up is already known when the run starts, yet the waiting line must be read and
  // counted before the outcome is reported.
  closed.Line().HangUp();
  RecordingWait closeWait(closed.clock);
  EXPECT_EQ(RunSessionHeadless(closing, closed.driver, closeWait, closed.clock, std::nullopt),
            HeadlessOutcome::kLineFailed);
  EXPECT_EQ(closing.StatusText(), "Connection closed by the host");
  EXPECT_EQ(closing.LinesReceived(), 1) << "what came before the end was read first";
}

}  // namespace
}  // namespace nvq::test
