#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/headless_app.h"
#include "support/universe_fixture.h"
#include "trade/next_port.h"
#include "trade/next_port_layout.h"
#include "trade/trade_commands.h"

namespace nvq {
namespace {

using test::HeadlessApp;
using test::Universe;

// The screen cell of a cell of the dialog, which stands at (21, 3) on the desktop; the desktop
// starts on screen row 1.
ui::Point At(int x, int y) {
  return {21 + x, 1 + 3 + y};
}

std::string TextAt(const HeadlessApp& h, int x, int y, std::size_t width) {
  const ui::Point p = At(x, y);
  return h.term.TextAt(p.x, p.y, static_cast<int>(width));
}

// Moves the focus from the class check boxes to the start field, past the six buttons.
void TabToStartField(ui::HeadlessTerminal& term) {
  for (int i = 0; i < 7; ++i) term.Key(ui::kKeyTab);
}

// Ticks the class boxes of the classes (1..8), moving down from the first box.
void Tick(ui::HeadlessTerminal& term, std::vector<int> classes) {
  int at = 1;
  for (int c : classes) {
    for (; at < c; ++at) term.Key(ui::kKeyDown);
    term.Key(' ');
  }
}

// Set when a check queued after the dialog runs: something waited for input after it closed,
// which here can only be a message box.
struct BoxWatch {
  explicit BoxWatch(HeadlessApp& h) {
    h.term.Probe([this] { shown = true; });
  }
  bool shown = false;
};

TEST(NextPortView, ShowsItsTextsAtTheirPlacesWithTheFocusOnTheClasses) {
  Universe u(1000, 1000);
  u->StartSector = 250;
  HeadlessApp h;
  h.term.Then([&] {
    using namespace next_port_dialog;
    struct Place {
      std::string text;
      int x, y;
    };
    const Place places[] = {
        {" Find next port ", 13, 0},
        {"Type", 3, 2},
        {" [ ] BBS", 2, 3},
        {" [ ] BSB", 2, 4},
        {" [ ] SSS", 2, 9},
        {" [ ] BBB", 2, 10},
        {"Buy", 19, 2},
        {"Sell", 31, 2},
        {" Fuel ", 14, 3},  // left-aligned: one blank, then the text
        {" Organics ", 14, 4},
        {" Equipment ", 14, 5},
        {" Fuel ", 27, 3},
        {" Organics ", 27, 4},
        {"  Equipment ", 27, 5},  // the last one is centred
        {std::string(kFrameTopText), 15, 7},
        {"\xB3   Start:", 15, 8},  // the label one column in
        {" 250", 26, 8},
        {"\xB3", 38, 8},
        {std::string(kFrameBottomText), 15, 9},
        {"Cancel", 17, 10},
        {"Ok", 33, 10},
    };
    for (const Place& p : places) {
      EXPECT_EQ(TextAt(h, p.x, p.y, p.text.size()), p.text) << p.text << h.Screen();
    }
    EXPECT_EQ(h.term.Cursor(), At(4, 3)) << "on the mark of the first class box";
  });
  h.term.Key(ui::kKeyEsc);
  RunNextPortCommand(h.app, u.store());
}

TEST(NextPortView, CancelAndEscChangeNothingAndShowNothing) {
  struct Case {
    const char* how;
    std::function<void(ui::HeadlessTerminal&)> close;
  } cases[] = {
      {"Esc", [](ui::HeadlessTerminal& t) { t.Key(ui::kKeyEsc); }},
      {"Alt+C", [](ui::HeadlessTerminal& t) { t.Key(ui::AltKey('c')); }},
      {"click on Cancel", [](ui::HeadlessTerminal& t) { t.Click(At(18, 10)); }},
      {"close box", [](ui::HeadlessTerminal& t) { t.Click(At(3, 0)); }},
  };
  for (const Case& c : cases) {
    Universe u(1000, 1000);
    u.Link(1, 2);
    u.Port(2, 1);
    u->StartSector = 1;
    HeadlessApp h;
    Tick(h.term, {1});
    TabToStartField(h.term);
    h.term.Type("77");
    c.close(h.term);
    BoxWatch box(h);
    RunNextPortCommand(h.app, u.store());
    EXPECT_EQ(u->StartSector, 1) << c.how;
    EXPECT_FALSE(box.shown) << c.how;
    EXPECT_TRUE(h.app.Histories().Entries(2).empty()) << c.how;
  }
}

TEST(NextPortView, RefusesAStartOutsideTheUniverse) {
  for (const char* typed : {"0", "1001", "5000"}) {
    Universe u(1000, 1000);
    u->StartSector = 3;
    HeadlessApp h;
    Tick(h.term, {1});
    TabToStartField(h.term);
    h.term.Type(typed);
    h.term.Key(ui::kKeyEnter);
    h.term.Then([&] {
      EXPECT_TRUE(h.term.Contains("Enter a number from 1 to 1000.")) << typed << h.Screen();
      EXPECT_TRUE(h.term.Contains(" Find next port ")) << "the dialog stays open: " << typed;
    });
    h.term.Key(ui::kKeyEnter);  // closes the error box
    h.term.Key(ui::kKeyEsc);
    BoxWatch box(h);
    RunNextPortCommand(h.app, u.store());
    EXPECT_EQ(u->StartSector, 3) << typed;
    EXPECT_FALSE(box.shown) << typed;
  }
}

// Checks that the three lines stand on three rows one below the other; an empty line shows as
// blanks above the second.
void ExpectMessageLines(const HeadlessApp& h, const MessageLines& lines, const std::string& what) {
  const auto second = h.term.Find(lines[1]);
  ASSERT_TRUE(second) << what << h.Screen();
  for (int i = 0; i < 3; ++i) {
    const std::string& line = lines[static_cast<std::size_t>(i)];
    const int row = second->y + i - 1;
    if (line.empty()) {
      EXPECT_EQ(h.term.TextAt(second->x, row, static_cast<int>(lines[1].size())),
                std::string(lines[1].size(), ' '))
          << what << h.Screen();
      continue;
    }
    const auto found = h.term.Find(line);
    ASSERT_TRUE(found) << line << h.Screen();
    EXPECT_EQ(found->y, row) << line << h.Screen();
  }
}

TEST(NextPortView, OkWithNothingTickedKeepsTheStartAndSaysWhatIsMissing) {
  Universe u(1000, 1000);
  u.Link(1, 2);
  u.Port(2, 1);
  HeadlessApp h;
  TabToStartField(h.term);
  h.term.Type("42");
  h.term.Key(ui::kKeyEnter);
  h.term.Then([&] { ExpectMessageLines(h, NextPortMessage(u.store(), 42, 0), "nothing ticked"); });
  h.term.Key(ui::kKeyEnter);
  RunNextPortCommand(h.app, u.store());
  EXPECT_EQ(u->StartSector, 42);
}

TEST(NextPortView, ReportsTheNearestPortOrThatThereIsNone) {
  struct Case {
    const char* what;
    std::uint8_t portClass;
    MessageLines expected;
  } cases[] = {
      {"found",
       1,
       {"A port of the specified class was", "found at a distance of 3 warps", "in Sector 1234."}},
      {"not found", 2, {"", "Could not find any port of", "that class."}},
  };
  for (const Case& c : cases) {
    Universe u(2000, 1000);
    u.Link(1, 2);
    u.Link(2, 3);
    u.Link(3, 1234);
    u.Port(1234, c.portClass);
    HeadlessApp h;
    Tick(h.term, {1});
    h.term.Key(ui::kKeyEnter);
    h.term.Then([&] {
      EXPECT_FALSE(h.term.Contains(" Find next port ")) << c.what << h.Screen();
      ExpectMessageLines(h, c.expected, c.what);
    });
    h.term.Key(ui::kKeyEnter);
    RunNextPortCommand(h.app, u.store());
    EXPECT_EQ(u->StartSector, 1);
  }
}

// Sectors 1..9 in a row, two-way: the port in sector k + 1 is k warps from sector 1. The classes
// outside mask come first, then those in it with SSS last, so that the answer for mask is the
// port in sector 6; any other set of classes, or SSS alone, finds a port nearer or farther.
void PortsInARow(Universe& u, ClassMask mask) {
  std::vector<std::uint8_t> order;
  for (std::uint8_t c = 1; c <= 8; ++c) {
    if ((mask >> (c - 1) & 1) == 0) order.push_back(c);
  }
  for (std::uint8_t c = 1; c <= 8; ++c) {
    if ((mask >> (c - 1) & 1) != 0 && c != 7) order.push_back(c);
  }
  if ((mask >> 6 & 1) != 0) order.push_back(7);
  for (long n = 1; n < 9; ++n) u.Link(n, n + 1);
  for (std::size_t i = 0; i < order.size(); ++i) u.Port(static_cast<long>(i) + 2, order[i]);
}

TEST(NextPortView, ACommodityButtonClosesAtOnceAndSearchesItsOwnClasses) {
  // Where each button's face shows, in dialog cells: the buttons overlap by their shadows.
  const ui::Point faces[] = {At(16, 3), At(16, 4), At(16, 5), At(30, 3), At(30, 4), At(30, 5)};
  for (std::size_t i = 0; i < kNextPortButtons.size(); ++i) {
    const NextPortButton& button = kNextPortButtons[i];
    const std::string what = std::string(button.column) + " " + std::string(button.text);
    Universe u(1000, 1000);
    PortsInARow(u, button.mask);
    HeadlessApp h;
    Tick(h.term, {7});  // SSS, which the buttons ignore
    h.term.Click(faces[i]);
    h.term.Then([&] {
      EXPECT_FALSE(h.term.Contains(" Find next port ")) << what << h.Screen();
      ExpectMessageLines(
          h,
          {"A port of the specified class was", "found at a distance of 5 warps", "in Sector 6."},
          what);
    });
    h.term.Key(ui::kKeyEnter);
    RunNextPortCommand(h.app, u.store());
  }
}

TEST(NextPortView, TheTickedClassesAreSearchedTogether) {
  Universe u(1000, 1000);
  for (long n = 1; n < 6; ++n) u.Link(n, n + 1);
  u.Port(3, 2);  // BSB, two warps away
  u.Port(5, 6);  // BSS, four warps away
  u.Port(2, 8);  // BBB, not asked for
  HeadlessApp h;
  Tick(h.term, {2, 6});
  h.term.Key(ui::kKeyEnter);
  h.term.Then([&] {
    ExpectMessageLines(
        h, {"A port of the specified class was", "found at a distance of 2 warps", "in Sector 3."},
        "BSB or BSS");
  });
  h.term.Key(ui::kKeyEnter);
  RunNextPortCommand(h.app, u.store());
}

}  // namespace
}  // namespace nvq
