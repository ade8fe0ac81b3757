#include <gtest/gtest.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "online/online_dialog.h"
#include "online/online_layout.h"
#include "online/session_fixture.h"
#include "support/headless_app.h"
#include "ui/button.h"

namespace nvq {
namespace {

using test::HeadlessApp;
using test::SessionFixture;

// The screen cell of a cell of the dialog, which stands at (0, 6) on the desktop; the desktop
// starts on screen row 1.
ui::Point At(int x, int y) {
  // The status text at dialog cell (13, 2), for example, is at screen cell (13, 9).
  return {x, 1 + 6 + y};
}

std::string TextAt(const HeadlessApp& h, int x, int y, int width) {
  const ui::Point p = At(x, y);
  return h.term.TextAt(p.x, p.y, width);
}

// The first row of the history view, on screen.
constexpr int kHistoryTop = 8;

TEST(OnlineDialogView, ShowsItsControlsAndTheNewestEightLines) {
  SessionFixture f;
  OnlineSession& s = f.Open();
  f.job->step = [](OnlineJobContext& c, OnlineProgramState&) {
    if (c.CurrentLine().ends_with("? ")) c.ShowStatus("Waiting for reply...");
  };
  for (int n = 1; n <= 10; ++n) f.Line().Host("line " + std::to_string(n) + "\r\n");
  // The view shows the text without colour codes.
  f.Line().Host("\x1b[1;33mline \x1b[0;35m11\r\x1b[0m\n");
  f.Line().Host(std::string(150, 'x') + "\r\n\x1b[35mComm\x1b[1;33mand\x1b[0m? ");
  TOnlineDialog d(s);
  HeadlessApp h;
  h.term.Idle(20);
  h.term.Then([&] {
    struct Place {
      std::string text;
      int x, y;
    };
    const Place places[] = {
        {" Online Activity ", 31, 0},
        {"Status : ", 3, 2},
        {"Waiting for reply...", 13, 2},
        {"Lines  : ", 3, 4},
        {"12 ", 13, 4},
        {"Time :", 42, 4},
        {"00:00 ", 50, 4},
        {"Ok", 69, 2},
        {"Cancel", 67, 4},
        {"Start", 53, 6},
        {"Pause", 68, 6},
        {"line 6" + std::string(72, ' '), 1, kHistoryTop},
        {"line 11" + std::string(71, ' '), 1, kHistoryTop + 5},
        {std::string(78, 'x'), 1, kHistoryTop + 6},  // the first 78 of 150
        {"Command? ", 1, kHistoryTop + 7},
    };
    for (const Place& p : places) {
      EXPECT_EQ(TextAt(h, p.x, p.y, static_cast<int>(p.text.size())), p.text)
          << p.text << h.Screen();
    }
    EXPECT_EQ(h.term.AttrAt(At(1, kHistoryTop).x, At(1, kHistoryTop).y),
              ui::Palette::Gray().listNormal);
  });
  EXPECT_EQ(h.app.ExecView(d), ui::cmCancel);
}

// The host's last chunk ends with a line feed: the pass that completes it does not show it, the
// next one (which reads nothing) does.
TEST(OnlineDialogView, TheNewestLineIsShownAfterALineFeedAtTheEndOfAChunk) {
  SessionFixture f;
  OnlineSession& s = f.Open();
  for (int n = 1; n <= 12; ++n) f.Line().Host("line " + std::to_string(n) + "\r\n");
  TOnlineDialog d(s);
  HeadlessApp h;
  h.term.Idle(20);
  h.term.Then([&] {
    EXPECT_EQ(TextAt(h, 1, kHistoryTop, 7), "line 6 ") << h.Screen();
    EXPECT_EQ(TextAt(h, 1, kHistoryTop + 6, 7), "line 12") << h.Screen();
  });
  EXPECT_EQ(h.app.ExecView(d), ui::cmCancel);
}

TEST(OnlineDialogView, TheFieldsAreReadOnlyAndTheFocusStartsOnOk) {
  SessionFixture f;
  OnlineSession& s = f.Open();
  TOnlineDialog d(s);
  EXPECT_FALSE(d.StatusField().IsSelectable());
  EXPECT_FALSE(d.LinesField().IsSelectable());
  EXPECT_FALSE(d.TimeField().IsSelectable());
  auto* focused = dynamic_cast<ui::Button*>(d.Current());
  ASSERT_NE(focused, nullptr);
  EXPECT_EQ(focused->Title(), "~O~k");
  EXPECT_EQ(d.HistoryView().Colour(1), ui::Palette::Gray().listNormal);
  EXPECT_EQ(d.HistoryView().Colour(2), ui::Palette::Gray().listFocused);
  HeadlessApp h;
  // Space presses the focused button, so cmOK shows that the focus really was on Ok.
  h.term.Key(' ');
  EXPECT_EQ(h.app.ExecView(d), ui::cmOK);
}

TEST(OnlineDialogView, PauseAndStartFromTheButtons) {
  SessionFixture f;
  OnlineSession& s = f.Open();
  // Set before the pause so that the test can see this text come back after Start.
  s.ShowStatus("Sending course data");
  TOnlineDialog d(s);
  HeadlessApp h;
  h.term.Click({70, At(0, 6).y});  // Pause
  h.term.Then([&] {
    EXPECT_EQ(TextAt(h, 13, 2, 11), "P A U S E D") << h.Screen();
    f.Line().Host("while paused\n");
  });
  h.term.Idle(5);
  h.term.Then([&] {
    // The line sent during the pause has not been taken; it is counted only after Start, where the
    // field shows 1.
    EXPECT_EQ(s.LinesReceived(), 0);
    f.clock.Advance(std::chrono::seconds(75));
  });
  h.term.Idle(1);
  h.term.Then([&] { EXPECT_EQ(TextAt(h, 50, 4, 5), "01:15") << "the time runs on"; });
  h.term.Click({55, At(0, 6).y});  // Start
  h.term.Idle(3);
  h.term.Then([&] {
    EXPECT_EQ(TextAt(h, 13, 2, 19), "Sending course data") << h.Screen();
    EXPECT_EQ(TextAt(h, 13, 4, 2), "1 ");
  });
  h.app.ExecView(d);
}

TEST(OnlineDialogView, PassesRunBackToBackAndTheWaitWakesOnTheLine) {
  int pipeFds[2];
  ASSERT_EQ(::pipe(pipeFds), 0);
  SessionFixture f;
  // A real descriptor lets the test see which one the terminal was told to wait on; nothing is
  // written to the pipe.
  f.Line().descriptor = pipeFds[0];
  OnlineSession& s = f.Open();
  for (int n = 1; n <= 50; ++n) f.Line().Host("line " + std::to_string(n) + "\n");
  TOnlineDialog d(s);
  HeadlessApp h;
  int waitsBefore = 0;
  h.term.Then([&] { waitsBefore = h.term.WaitCount(); });
  h.term.Idle(60);
  h.term.Then([&] {
    EXPECT_EQ(s.LinesReceived(), 50);
    // A pass takes one line, so 50 of the 60 idle turns find work and only the remaining ten wait.
    EXPECT_EQ(h.term.WaitCount() - waitsBefore, 10) << "no wait while lines were waiting";
    EXPECT_EQ(h.term.WaitedDescriptors(), std::vector<int>{pipeFds[0]});
  });
  h.term.Key('p');  // Pause: nothing to wait for on the line until Start
  h.term.Idle(2);
  h.term.Then([&] { EXPECT_TRUE(h.term.WaitedDescriptors().empty()); });
  h.app.ExecView(d);
  ::close(pipeFds[0]);
  ::close(pipeFds[1]);
}

// A connect under way and keys without room in the send buffer wake the loop when the line can
// take output, not only when it has input (nothing would come on a connect that has not been
// made, and the job's keys would wait for the next tick).
TEST(OnlineDialogView, TheWaitAlsoWakesWhenTheLineCanWrite) {
  int pipeFds[2];
  ASSERT_EQ(::pipe(pipeFds), 0);
  SessionFixture f;
  f.Line().descriptor = pipeFds[0];
  f.Line().state = LineState::kConnecting;
  f.Line().wantsWrite = true;
  OnlineSession& s = f.Open();
  HeadlessApp h;  // outlives the dialog, whose watch it holds at the end
  TOnlineDialog d(s);
  h.term.Idle(2);
  h.term.Then([&] {
    EXPECT_EQ(h.term.WaitedDescriptors(), std::vector<int>{pipeFds[0]});
    EXPECT_EQ(h.term.WaitedWriteDescriptors(), std::vector<int>{pipeFds[0]}) << "connecting";
    f.Line().state = LineState::kOpen;
    f.Line().wantsWrite = false;
  });
  h.term.Idle(2);
  h.term.Then([&] {
    EXPECT_TRUE(h.term.WaitedWriteDescriptors().empty()) << "connected, nothing to send";
    f.Line().wantsWrite = true;  // the send buffer is full
  });
  h.term.Idle(2);
  h.term.Then([&] {
    EXPECT_EQ(h.term.WaitedWriteDescriptors(), std::vector<int>{pipeFds[0]}) << "full buffer";
    EXPECT_EQ(h.term.WaitedDescriptors(), std::vector<int>{pipeFds[0]});
  });
  h.app.ExecView(d);
  ::close(pipeFds[0]);
  ::close(pipeFds[1]);
}

TEST(OnlineDialogView, PauseTakesEffectInTheMiddleOfAFastStream) {
  SessionFixture f;
  OnlineSession& s = f.Open();
  for (int n = 1; n <= 1000; ++n) f.Line().Host("line " + std::to_string(n) + "\n");
  TOnlineDialog d(s);
  HeadlessApp h;
  // The key comes after only five idle turns, so nearly the whole stream of 1000 lines is still
  // waiting when the pause is asked for.
  h.term.Idle(5);
  h.term.Key('p');
  h.term.Idle(5);
  h.term.Then([&] {
    EXPECT_FALSE(s.Running());
    EXPECT_LT(s.LinesReceived(), 10) << "the key was taken between two passes";
    EXPECT_EQ(TextAt(h, 13, 2, 11), "P A U S E D") << h.Screen();
  });
  h.term.Key(ui::kKeyEsc);
  EXPECT_EQ(h.app.ExecView(d), ui::cmCancel);
}

TEST(OnlineDialogView, CancelEndsTheSessionWhileTheLineConnects) {
  SessionFixture f;
  f.Line().state = LineState::kConnecting;
  OnlineSession& s = f.Open();
  {
    TOnlineDialog d(s);
    HeadlessApp h;
    h.term.Idle(3);
    h.term.Then([&] {
      // Longer than the field: its beginning is shown.
      EXPECT_EQ(TextAt(h, 13, 2, 45), "Connecting to COM 1 (telnet://127.0.0.1:2002)")
          << h.Screen();
    });
    h.term.Key(ui::kKeyEsc);
    EXPECT_EQ(h.app.ExecView(d), ui::cmCancel);
  }
  EXPECT_TRUE(f.job->seen.empty());
  f.session.reset();
  EXPECT_EQ(f.Line().closes, 1);
}

}  // namespace
}  // namespace nvq
