/*
 * Runs the tunnel search on small made-up universes and checks the window that shows the result,
 * as cells and attributes on a headless screen. Constructing the window fills the table passed in,
 * so a table shared by two windows always holds the latest search. Keys, clicks and checks are
 * queued on the terminal in order and played while the application runs.
 */
#include "navigation/tunnel_window.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "navigation/navigation_commands.h"
#include "support/headless_app.h"
#include "support/universe_fixture.h"

namespace nvq {
namespace {

using test::HeadlessApp;
using test::Universe;

// The view's cells start at screen column 7, row 2; it shows 48 columns and 20 rows.
constexpr int kViewX = 7;
// The window's title is on row 1, so the first tunnel line is directly below it.
constexpr int kViewY = 2;
constexpr int kViewWidth = 48;

// Row counts from 0 at the top of the view, not of the screen.
std::string RowOnScreen(const HeadlessApp& h, int row) {
  return h.term.TextAt(kViewX, kViewY + row, kViewWidth);
}

// A screen row is always read at the full view width, so expected text needs trailing blanks to
// compare equal. Text longer than 48 characters would be cut.
std::string Padded(std::string text) {
  text.resize(kViewWidth, ' ');
  return text;
}

// Tunnel k (0-based) of depth 3: dead end 100 + 4k, corridor 101 + 4k, opening out at 102 + 4k.
void AddTunnel(Universe& u, int k) {
  // Sectors are spaced by four so that tunnels don't overlap: k = 24 uses 196, 197 and 198, with
  // 199 as a side exit. The third sector has three warps, which is where the tunnel ends. The side
  // exit gets no warps of its own and so adds no dead end.
  const auto a = static_cast<std::uint16_t>(100 + 4 * k);
  u.Warps(a, {static_cast<std::uint16_t>(a + 1)});
  u.Warps(a + 1, {a, static_cast<std::uint16_t>(a + 2)});
  u.Warps(a + 2, {static_cast<std::uint16_t>(a + 1), static_cast<std::uint16_t>(a + 3), 1});
}

// Builds the line from the open end back to the dead end. A number takes five cells,
// right-aligned; the two blanks written here fit three-digit sectors only, which holds for k from
// 0 to 224.
std::string TunnelText(int k) {
  const int a = 100 + 4 * k;
  return "-->  " + std::to_string(a + 2) + " ->  " + std::to_string(a + 1) + " ->  " +
         std::to_string(a);
}

// Counts by type, so a progress box that is on the desktop at the same time is not taken for a
// tunnel window.
int TunnelWindows(HeadlessApp& h) {
  int count = 0;
  for (ui::View* view : h.app.GetDesktop().Children()) {
    if (dynamic_cast<TTunnelWindow*>(view) != nullptr) ++count;
  }
  return count;
}

// Shows the boxes on the desktop as the program does, and looks at the screen at every step of
// a progress box.
class WatchingFeedback final : public OperationFeedback {
 public:
  explicit WatchingFeedback(HeadlessApp& h) : h_(h) {}

  // What the screen and the desktop looked like right after one Update.
  struct Step {
    double position;
    bool boxShown;
    int windowsOnDesktop;
  };
  std::vector<std::string> texts;
  std::vector<double> totals;
  std::vector<Step> steps;

  std::unique_ptr<ProgressBox> NewProgressBox(std::string_view text, double total) override {
    texts.emplace_back(text);
    totals.push_back(total);
    // The real box is wrapped rather than replaced, so it is still drawn and can be looked for on
    // the screen.
    return std::make_unique<Watched>(*this, h_.app.Feedback().NewProgressBox(text, total));
  }
  std::unique_ptr<StatusBox> NewStatusBox(std::string_view text) override {
    texts.emplace_back(text);
    return h_.app.Feedback().NewStatusBox(text);
  }

 private:
  // Passes the calls on to the real box and records each Update in the owner, which therefore has
  // to outlive it.
  class Watched final : public ProgressBox {
   public:
    Watched(WatchingFeedback& owner, std::unique_ptr<ProgressBox> shown)
        : owner_(owner), shown_(std::move(shown)) {}
    void SetTotal(double total) override { shown_->SetTotal(total); }
    void Update(double position) override {
      // The real box has to be updated first, since the recorded step describes the screen after
      // that update.
      shown_->Update(position);
      owner_.steps.push_back(Step{position, owner_.h_.term.Contains("Searching for tunnels..."),
                                  TunnelWindows(owner_.h_)});
    }

   private:
    WatchingFeedback& owner_;
    std::unique_ptr<ProgressBox> shown_;
  };

  HeadlessApp& h_;
};

TEST(TTunnelWindow, SearchesUnderAProgressBoxBeforeItIsShown) {
  Universe u(1000, 1000);
  AddTunnel(u, 0);
  HeadlessApp h;
  TunnelTable table;
  WatchingFeedback feedback(h);
  // The whole search runs inside this constructor. The window is not on the desktop yet, so the
  // steps must see the box but no tunnel window.
  auto window = std::make_unique<TTunnelWindow>(u.store(), table, TunnelSearchOptions{}, feedback);
  EXPECT_EQ(feedback.texts, std::vector<std::string>{"\x03Searching for tunnels..."});
  EXPECT_EQ(feedback.totals, std::vector<double>{1000});
  // 1000 sectors at one step per 100 make ten steps, the last at position 1000. This is an ASSERT
  // because back() below needs a step to exist.
  ASSERT_EQ(feedback.steps.size(), 10u) << "every 100 sectors";
  for (const auto& step : feedback.steps) {
    EXPECT_TRUE(step.boxShown) << step.position << h.Screen();
    EXPECT_EQ(step.windowsOnDesktop, 0) << step.position;
  }
  EXPECT_EQ(feedback.steps.back().position, 1000);
  EXPECT_TRUE(h.app.GetDesktop().Children().empty()) << "the box is gone";
  EXPECT_EQ(window->TunnelCount(), 1);
  EXPECT_EQ(table.TunnelCount(), 1);
}

TEST(TTunnelWindow, ShowsTheLinesInTheirTwoAttributes) {
  Universe u(1000, 1000);
  u.Warps(10, {11});
  // Only the middle sector is unexplored, so the attribute has to change twice within one line.
  u.Warps(11, {10, 12}, /*explored=*/false);
  u.Warps(12, {11, 13, 14});
  HeadlessApp h;
  TunnelTable table;
  Options options;
  RunTunnelsCommand(h.app, u.store(), table, options);
  h.term.Then([&] {
    EXPECT_FALSE(h.term.Contains("Searching for tunnels...")) << h.Screen();
    EXPECT_EQ(h.term.Find(" Known Tunnels ").value_or(ui::Point{}).y, 1);
    EXPECT_EQ(RowOnScreen(h, 0), Padded("-->   12 ->   11 ->   10")) << h.Screen();
    EXPECT_EQ(RowOnScreen(h, 1), Padded(""));
    // Sector 12 in cells 0..7, the unexplored 11 in 8..15, 10 in 16..23, blanks after them.
    for (int c = 0; c < kViewWidth; ++c) {
      // Each sector takes eight cells, a three-character arrow and a five-character number, and
      // the arrow has the attribute of the sector it precedes.
      const ui::Attr expected = (c >= 8 && c < 16) ? 0x78 : 0x70;
      EXPECT_EQ(h.term.AttrAt(kViewX + c, kViewY), expected) << "cell " << c;
    }
    EXPECT_EQ(h.term.AttrAt(kViewX, kViewY + 1), 0x70);
  });
  h.app.Run();
}

TEST(TTunnelWindow, TheTunnelOptionsOfTheSettingsSteerTheSearch) {
  struct Case {
    std::uint8_t flags;
    std::uint8_t minDepth;
    int tunnels;
  } cases[] = {
      {0, 3, 2},
      {kOptKnownTunnelsOnly, 3, 1},  // the unexplored dead end 20 gives none
      {0, 4, 0},
      {0, 2, 4},  // the dead ends 13 and 14 open out at once, at 12
  };
  // The dead ends 10 and 20 each give a tunnel of three sectors, so a minimum of 4 leaves none. A
  // minimum of 2 adds 13-12 and 14-12 to those two, which makes four.
  for (const Case& c : cases) {
    Universe u(1000, 1000);
    u.Warps(10, {11});
    u.Warps(11, {10, 12});
    u.Warps(12, {11, 13, 14});
    u.Warps(13, {12});
    u.Warps(14, {12});
    u.Warps(20, {21}, /*explored=*/false);
    u.Warps(21, {20, 22});
    u.Warps(22, {21, 23, 24});
    HeadlessApp h;
    TunnelTable table;
    Options options;
    options.OptionFlags = c.flags;
    options.MinTunnelDepth = c.minDepth;
    const TTunnelWindow* window = RunTunnelsCommand(h.app, u.store(), table, options);
    EXPECT_EQ(window->TunnelCount(), c.tunnels) << int{c.flags} << " " << int{c.minDepth};
  }
}

TEST(TTunnelWindow, KeysScrollItAsFarAsTheLastTunnel) {
  Universe u(1000, 1000);
  for (int k = 0; k < 25; ++k) AddTunnel(u, k);
  HeadlessApp h;
  TunnelTable table;
  RunTunnelsCommand(h.app, u.store(), table, Options{});
  // All explored: the last found comes first.
  h.term.Then([&] { EXPECT_EQ(RowOnScreen(h, 0), Padded(TunnelText(24))) << h.Screen(); });
  h.term.Key(ui::kKeyDown);
  h.term.Then([&] { EXPECT_EQ(RowOnScreen(h, 0), Padded(TunnelText(23))) << h.Screen(); });
  // With 25 lines and 20 rows the top line can move down by at most 5. Row 0 then shows tunnel 24
  // - 5 = 19 and row 19 shows tunnel 0; the two further keys must not move it.
  h.term.Keys({"Ctrl+PageDown", "Down", "PageDown"});
  h.term.Then([&] {
    EXPECT_EQ(RowOnScreen(h, 0), Padded(TunnelText(19))) << h.Screen();
    EXPECT_EQ(RowOnScreen(h, 19), Padded(TunnelText(0)));
  });
  h.app.Run();
}

TEST(TTunnelWindow, AnEarlierWindowShowsTheRebuiltTableWithinItsOwnCount) {
  Universe u(1000, 1000);
  for (int k = 0; k < 25; ++k) AddTunnel(u, k);
  HeadlessApp h;
  TunnelTable table;
  TTunnelWindow* first = RunTunnelsCommand(h.app, u.store(), table, Options{});
  // Without the warp out of sector 100 + 4k there is no dead end, so only tunnel 0 is found by the
  // second search.
  for (int k = 1; k < 25; ++k) u.Warps(static_cast<long>(100 + 4 * k), {});  // one tunnel left
  TTunnelWindow* second = RunTunnelsCommand(h.app, u.store(), table, Options{});
  EXPECT_NE(first, second);
  EXPECT_EQ(TunnelWindows(h), 2);
  // The count is taken when a window is made, while the lines are read from the shared table when
  // it is drawn. The first window therefore keeps 25 although the table now has one line.
  EXPECT_EQ(first->TunnelCount(), 25);
  EXPECT_EQ(second->TunnelCount(), 1);
  h.term.Then([&] { EXPECT_EQ(RowOnScreen(h, 0), Padded(TunnelText(0))) << h.Screen(); });
  h.term.Key(ui::kKeyEsc);  // closes the second
  h.term.Then([&] {
    EXPECT_EQ(TunnelWindows(h), 1);
    EXPECT_EQ(RowOnScreen(h, 0), Padded(TunnelText(0))) << h.Screen();
    EXPECT_EQ(RowOnScreen(h, 1), Padded(""));
  });
  // The top line moves to offset 5, past the only tunnel left, and the view must show blank cells
  // in the normal attribute there.
  h.term.Key(ui::kKeyCtrlPageDown);  // still its own range of 25 lines
  h.term.Then([&] {
    EXPECT_EQ(RowOnScreen(h, 0), Padded("")) << h.Screen();
    EXPECT_EQ(h.term.AttrAt(kViewX, kViewY), 0x70);
  });
  h.term.Click({7, 1});  // the close box
  h.app.Run();
  EXPECT_EQ(TunnelWindows(h), 0);
}

}  // namespace
}  // namespace nvq
