#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include "support/headless_checks.h"
#include "support/manual_clock.h"
#include "ui/application.h"
#include "ui/dialog.h"
#include "ui/headless_terminal.h"

namespace nvq::ui {
namespace {

// A headless terminal that also counts how often the loop waits, and on what.
class WaitCountingTerminal final : public Terminal {
 public:
  Point Size() override { return inner.Size(); }
  void Present(const CellBuffer& screen, std::optional<Point> cursor) override {
    inner.Present(screen, cursor);
  }
  std::optional<Event> PollEvent() override { return inner.PollEvent(); }
  // Not passed on to inner: it notes the call and returns at once, so the tests do not block. The
  // descriptors are copied because a span does not own what it points to.
  void WaitForInput(std::span<const int> fds, std::chrono::milliseconds timeout) override {
    ++waits;
    lastFds.assign(fds.begin(), fds.end());
    lastTimeout = timeout;
  }
  bool InputExhausted() const override { return inner.InputExhausted(); }
  bool NeedsFreshScreen() const override { return inner.NeedsFreshScreen(); }

  HeadlessTerminal inner;
  // Bound to inner, so it has to stand after it: members are built in this order and destroyed in
  // reverse.
  test::EveryCheckRuns everyCheckRuns{inner};
  int waits = 0;
  std::vector<int> lastFds;
  std::chrono::milliseconds lastTimeout{0};
};

// A dialog that has `work` units of work and does one per idle event, like a session that
// drains received lines.
class WorkingDialog : public Dialog {
 public:
  WorkingDialog(int work) : Dialog({10, 2, 50, 10}, "Working"), work_(work) {}
  // The base class sees the event first. With 2 units of work the first idle event leaves 1 and
  // reports busy, the second leaves 0 and does not; later ones count in idles but not in done.
  void HandleEvent(Event& event) override {
    Dialog::HandleEvent(event);
    if (event.kind != EventKind::kIdle) return;
    ++idles;
    if (work_ > 0) {
      --work_;
      ++done;
      event.busy = work_ > 0;
    }
  }
  int idles = 0;
  int done = 0;

 private:
  int work_;
};

TEST(EventLoop, IdleEventsFollowBackToBackWhileTheModalViewIsBusy) {
  test::ManualClock clock;
  WaitCountingTerminal term;
  Application app(term, clock);
  WorkingDialog dialog(5000);
  term.inner.Idle(1);  // one round without input starts the work; then the script ends
  term.inner.Then([&] {});
  app.ExecView(dialog);
  // The script offers one idle round, so reaching 5000 also shows that a busy view is not ended
  // when the script runs out.
  EXPECT_EQ(dialog.done, 5000);
  EXPECT_LE(term.waits, 2) << "the loop must not wait between busy idle events";
}

TEST(EventLoop, KeysAreStillTakenBetweenBusyIdleEvents) {
  test::ManualClock clock;
  HeadlessTerminal term;
  test::EveryCheckRuns everyCheckRuns{term};
  Application app(term, clock);
  WorkingDialog dialog(1000000);
  // Three rounds pass before Esc. If keys had to wait for the work, done would reach 1000000.
  term.Idle(3);
  term.Key(kKeyEsc);
  EXPECT_EQ(app.ExecView(dialog), cmCancel);
  EXPECT_LT(dialog.done, 10) << "Esc ended the dialog while it still had work";
}

TEST(EventLoop, WaitsOnTheTerminalAndTheWatchedDescriptorsWhenIdle) {
  test::ManualClock clock;
  WaitCountingTerminal term;
  Application app(term, clock);
  WorkingDialog dialog(0);
  auto watch = app.WatchDescriptor(17);
  term.inner.Idle(2);
  app.ExecView(dialog);
  EXPECT_GE(term.waits, 2);
  EXPECT_EQ(term.lastFds, std::vector<int>{17});
  EXPECT_EQ(term.lastTimeout, Application::kWaitTimeout);
  // Dropping the handle ends the watch. The dialog has to run once more, because lastFds changes
  // only when the loop waits again.
  watch.reset();
  term.inner.Idle(1);
  app.ExecView(dialog);
  EXPECT_TRUE(term.lastFds.empty());
}

TEST(EventLoop, ABusyStreakStillShowsTheScreenFromTimeToTime) {
  test::ManualClock clock;
  WaitCountingTerminal term;
  Application app(term, clock);

  // An idle step moves the clock by 10 ms and changes the title, so there is something new to draw
  // after each. 100 steps make 1000 ms, which at 40 ms a frame is about 25 frames.
  class Ticking : public WorkingDialog {
   public:
    Ticking(test::ManualClock& c) : WorkingDialog(100), clock_(c) {}
    void HandleEvent(Event& event) override {
      WorkingDialog::HandleEvent(event);
      if (event.kind == EventKind::kIdle) {
        clock_.Advance(std::chrono::milliseconds(10));
        SetTitle("Step " + std::to_string(done));
      }
    }
    test::ManualClock& clock_;
  } dialog(clock);
  term.inner.Idle(1);
  app.ExecView(dialog);
  // 100 steps of 10 ms: a frame about every 40 ms, not one per step and not none.
  EXPECT_GE(term.inner.PresentCount(), 20);
  EXPECT_LE(term.inner.PresentCount(), 40);
}

// A modal view fed from a descriptor (a job and a fast host): each idle round takes one reply,
// changes the screen and waits for the next, one millisecond later.
TEST(EventLoop, UpdatesBetweenWaitsAreShownOncePerFrameAndAKeyAtOnce) {
  test::ManualClock clock;
  // Does not ask for a fresh screen before the checks: what the program shows by itself counts.
  class Frames final : public Terminal {
   public:
    Point Size() override { return inner.Size(); }
    void Present(const CellBuffer& screen, std::optional<Point> cursor) override {
      inner.Present(screen, cursor);
    }
    std::optional<Event> PollEvent() override { return inner.PollEvent(); }
    void WaitForInput(std::span<const int>, std::chrono::milliseconds timeout) override {
      if (keySeen && !keyShownAtWait) keyShownAtWait = inner.Contains("Key k");
      // While replies come, a wait that follows no frame ends when the next one is due.
      if (!keySeen && inner.PresentCount() == presentsAtWait) {
        EXPECT_LE(timeout, Application::kFrameInterval);
      }
      presentsAtWait = inner.PresentCount();
    }
    bool InputExhausted() const override { return inner.InputExhausted(); }
    HeadlessTerminal inner;
    bool keySeen = false;
    std::optional<bool> keyShownAtWait;
    int presentsAtWait = -1;
  } term;
  Application app(term, clock);
  class Replies final : public Dialog {
   public:
    Replies(test::ManualClock& c, Frames& t) : Dialog({10, 2, 50, 10}, "Reply 0"), c_(c), t_(t) {}
    void HandleEvent(Event& event) override {
      if (event.IsKey('k')) {
        SetTitle("Key k");
        t_.keySeen = true;
        event.Clear();
        return;
      }
      Dialog::HandleEvent(event);
      if (event.kind != EventKind::kIdle || t_.keySeen) return;
      c_.Advance(std::chrono::milliseconds(1));
      SetTitle("Reply " + std::to_string(++replies));
    }
    int replies = 0;

   private:
    test::ManualClock& c_;
    Frames& t_;
  } dialog(clock, term);
  term.inner.Idle(400);
  term.inner.Key('k');
  term.inner.Idle(3);
  const int before = term.inner.PresentCount();
  app.ExecView(dialog);
  EXPECT_EQ(dialog.replies, 400);
  // 400 ms of replies: about one frame per 40 ms, not one per reply.
  EXPECT_GE(term.inner.PresentCount() - before, 8);
  EXPECT_LE(term.inner.PresentCount() - before, 16);
  EXPECT_EQ(term.keyShownAtWait, true) << "the key's effect is on the screen before the next wait";
}

TEST(Feedback, AStatusBoxIsOnTheScreenWhileTheOperationRunsAndGoneAfterwards) {
  test::ManualClock clock;
  HeadlessTerminal term;
  test::EveryCheckRuns everyCheckRuns{term};
  Application app(term, clock);
  bool seen = false;
  {
    // The box goes away when this handle leaves the block, before the event loop runs.
    auto box = app.Feedback().NewStatusBox("\x03Saving database...");
    // Still inside the command: no return to the event loop has happened.
    const auto at = term.Find("Saving database...");
    ASSERT_TRUE(at.has_value()) << term.Dump();
    // The text is 18 characters without its centring mark, so on 80 columns it starts at 31.
    EXPECT_EQ(at->x, 40 - 9) << "centred";
    seen = true;
  }
  EXPECT_TRUE(seen);
  term.Then([&] { EXPECT_FALSE(term.Contains("Saving database...")) << term.Dump(); });
  app.Run();
}

TEST(Feedback, AProgressBoxRedrawsOnlyWhenWhatItShowsChanges) {
  test::ManualClock clock;
  HeadlessTerminal term;
  test::EveryCheckRuns everyCheckRuns{term};
  Application app(term, clock);
  auto box = app.Feedback().NewProgressBox("\x03Searching for tunnels...", 5000);
  const int before = term.PresentCount();
  ASSERT_TRUE(term.Contains("Searching for tunnels...")) << term.Dump();
  EXPECT_TRUE(term.Contains("0%"));
  // One percent is 50 updates, so most calls change nothing that can be seen.
  for (int i = 1; i <= 5000; ++i) box->Update(i);
  const int frames = term.PresentCount() - before;
  EXPECT_TRUE(term.Contains("100%")) << term.Dump();
  // The percentage takes 100 steps and the bar some 30 more; each is shown once.
  EXPECT_GE(frames, 100);
  EXPECT_LE(frames, 140);
  box->Update(2500);
  EXPECT_TRUE(term.Contains("50%")) << term.Dump();
}

// The guard reports when it goes out of scope, so terminal and guard live inside the block whose
// failure is expected.
TEST(HeadlessScreen, ATestWhoseQueuedChecksNeverRanFails) {
  // The view ends at Esc; the check after it is never reached.
  EXPECT_NONFATAL_FAILURE(
      {
        test::ManualClock clock;
        HeadlessTerminal term;
        test::EveryCheckRuns everyCheckRuns{term};
        Application app(term, clock);
        Dialog dialog(Rect{0, 0, 20, 6}, "Box");
        term.Key(kKeyEsc).Key(kKeyEsc).Then([] {});
        app.ExecView(dialog);
      },
      "some never ran");
}

}  // namespace
}  // namespace nvq::ui
