/*
 * Runs a menu bar and a status line inside a small application and looks at two results: the
 * characters and colours on the screen, and the commands that come out. Keys and clicks are queued
 * first, then Run works through them. Commands the base application does not use up land in
 * received in the order they arrive, and tests compare that list after the run.
 */
#include <gtest/gtest.h>

#include "support/headless_app.h"
#include "ui/menu_bar.h"
#include "ui/status_line.h"

namespace nvq::ui {
namespace {

using test::HeadlessApp;

// These values have to differ from each other and from cmQuit, as the tests tell the commands
// apart by comparing them.
constexpr Command cmOpen = 110;
constexpr Command cmSave = 112;
constexpr Command cmAbout = 100;
constexpr Command cmLinear = 160;
constexpr Command cmDeadEnd = 162;
constexpr Command cmUpdate = 163;
constexpr Command cmVersion = 20010;

// An application that records the commands that reach it.
class RecordingApp : public Application {
 public:
  using Application::Application;
  // The base class goes first and uses up cmQuit, which therefore does not show in received. What
  // is still a command afterwards is recorded and then cleared, so that it counts as handled.
  void HandleEvent(Event& event) override {
    Application::HandleEvent(event);
    if (event.kind == EventKind::kCommand) {
      received.push_back(event.command);
      event.Clear();
    }
  }
  std::vector<Command> received;
};

struct MenuFixture {
  MenuFixture() : app(term, clock) {
    app.SetMenuBar(std::make_unique<MenuBar>(
        Rect{0, 0, 80, 1},
        std::vector<MenuItem>{
            SubmenuItem("~\xF0~", {CommandItem("~A~bout", cmAbout)}),
            SubmenuItem("~F~ile",
                        {CommandItem("~O~pen...", cmOpen, FunctionKey(3), "F3"),
                         CommandItem("~S~ave", cmSave, FunctionKey(2), "F2"), SeparatorItem(),
                         CommandItem("E~x~it", cmQuit, AltKey('x'), "Alt-X")}),
            SubmenuItem("~O~nline",
                        {SubmenuItem("~Z~ero-turn mapping", {CommandItem("Linear", cmLinear),
                                                             CommandItem("Dead-end", cmDeadEnd)}),
                         SeparatorItem(), CommandItem("~U~pdate via CIM", cmUpdate)}),
        }));
    app.SetStatusLine(std::make_unique<StatusLine>(
        Rect{0, 24, 80, 25},
        std::vector<StatusDef>{
            {0, 0xFFFF, {{"~Alt-X~ Exit", AltKey('x'), cmQuit}, {"| Version", 0, cmVersion}}}}));
  }
  // The leading line break puts the screen dump on lines of its own in a failure message.
  std::string Screen() const { return "\n" + term.Dump(); }

  test::ManualClock clock;
  HeadlessTerminal term;
  test::EveryCheckRuns everyCheckRuns{term};
  RecordingApp app;
};

TEST(MenuBar, DrawsItsMenusWithHotLetters) {
  MenuFixture f;
  f.term.Then([&] {
    EXPECT_EQ(f.term.Row(0).substr(0, 20), "  \xF0  File  Online   ") << f.Screen();
    // Column 5 is the F of File, its hot letter; column 6 is the plain i.
    EXPECT_EQ(f.term.AttrAt(5, 0), AppColours::Classic().menuShortcut);
    EXPECT_EQ(f.term.AttrAt(6, 0), AppColours::Classic().menuNormal);
  });
  f.app.Run();
}

TEST(MenuBar, AltLetterOpensAPullDownWithItemsSeparatorsAndShortcutTexts) {
  MenuFixture f;
  f.term.Key(AltKey('f'));
  f.term.Then([&] {
    // The box hangs below the bar entry of "File", which starts at column 4.
    EXPECT_EQ(f.term.TextAt(4, 1, 2), "\xDA\xC4") << f.Screen();
    // Inside the frame are 13 columns: a blank at either end and 11 for the widest items, such as
    // Open... with two blanks and F3. Shortcut texts are set flush right.
    EXPECT_EQ(f.term.TextAt(4, 2, 15), "\xB3 Open...  F3 \xB3") << f.Screen();
    EXPECT_EQ(f.term.TextAt(4, 3, 15), "\xB3 Save     F2 \xB3");
    EXPECT_EQ(f.term.TextAt(4, 4, 15), "\xC3" + std::string(13, '\xC4') + "\xB4");
    EXPECT_EQ(f.term.TextAt(4, 5, 15), "\xB3 Exit  Alt-X \xB3");
    // Column 7 is the p of Open..., not its hot letter, which may have a colour of its own.
    EXPECT_EQ(f.term.AttrAt(7, 2), AppColours::Classic().menuSelected) << "first item current";
  });
  f.term.Keys({"Down", "Enter"});
  f.app.Run();
  EXPECT_EQ(f.app.received, std::vector<Command>{cmSave});
}

TEST(MenuBar, F10OpensTheFirstMenuAndArrowsWalkTheBar) {
  MenuFixture f;
  f.term.Key(FunctionKey(10));
  f.term.Then([&] { EXPECT_TRUE(f.term.Contains("About")) << f.Screen(); });
  // Right closes the open menu and opens its neighbour in one step.
  f.term.Key(kKeyRight);
  f.term.Then([&] {
    EXPECT_FALSE(f.term.Contains("About")) << f.Screen();
    EXPECT_TRUE(f.term.Contains("Open..."));
  });
  f.term.Keys({"Esc"});
  f.term.Then([&] { EXPECT_FALSE(f.term.Contains("Open...")) << f.Screen(); });
  f.app.Run();
  EXPECT_TRUE(f.app.received.empty());
}

TEST(MenuBar, SubmenusOpenByHotLetterAndKeepTheirOrder) {
  MenuFixture f;
  // Inside an open menu the plain letter is enough. The nested menu starts at Linear, so one Down
  // reaches Dead-end.
  f.term.Keys({"Alt+O", "z"});
  f.term.Then([&] {
    const auto linear = f.term.Find("Linear");
    const auto deadEnd = f.term.Find("Dead-end");
    ASSERT_TRUE(linear && deadEnd) << f.Screen();
    EXPECT_EQ(deadEnd->y, linear->y + 1);
    EXPECT_TRUE(f.term.Contains("Zero-turn mapping \x10"));
  });
  f.term.Keys({"Down", "Enter"});
  f.app.Run();
  EXPECT_EQ(f.app.received, std::vector<Command>{cmDeadEnd});
}

TEST(MenuBar, MouseOpensAndChooses) {
  MenuFixture f;
  f.term.Click({7, 0});
  f.term.Then([&] { EXPECT_TRUE(f.term.Contains("Open...")) << f.Screen(); });
  // Row 2 is the first item, since row 1 holds the frame.
  f.term.Click({8, 2});
  f.app.Run();
  EXPECT_EQ(f.app.received, std::vector<Command>{cmOpen});
}

TEST(MenuBar, ClickOutsideClosesWithoutACommand) {
  MenuFixture f;
  f.term.Key(AltKey('f'));
  f.term.Click({60, 15});
  f.term.Then([&] { EXPECT_FALSE(f.term.Contains("Open...")) << f.Screen(); });
  f.app.Run();
  EXPECT_TRUE(f.app.received.empty());
}

TEST(MenuBar, ShortcutsWorkFromTheDesktop) {
  MenuFixture f;
  f.term.Keys({"F3", "F2"});
  f.app.Run();
  EXPECT_EQ(f.app.received, (std::vector<Command>{cmOpen, cmSave}));
}

TEST(StatusLine, ShowsItsItemsAndTheirKeysPostTheCommands) {
  MenuFixture f;
  f.term.Then([&] {
    EXPECT_EQ(f.term.Row(24).substr(0, 23), " Alt-X Exit  | Version ") << f.Screen();
    EXPECT_EQ(f.term.AttrAt(1, 24), AppColours::Classic().statusShortcut);
  });
  // Column 15 is the V of Version, after 13 columns for the first item and two for the bar and a
  // blank.
  f.term.Click({15, 24});
  f.term.Key(AltKey('x'));
  f.term.Key(FunctionKey(3));  // never reached: Alt+X has ended the run
  f.app.Run();
  // Neither cmQuit nor cmOpen is here: the first ended the run, and F3 was still queued behind it.
  EXPECT_EQ(f.app.received, std::vector<Command>{cmVersion});
  EXPECT_EQ(f.app.EndState(), cmQuit);
}

}  // namespace
}  // namespace nvq::ui
