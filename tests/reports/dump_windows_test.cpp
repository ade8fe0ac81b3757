/*
 * Drives the sector, port and area list windows through a headless terminal and reads the result
 * from its screen. A command puts its window on the desktop at once, but keys, clicks and the
 * checks given to Then are only queued. They are played in order when the application runs, so
 * each check sees the screen as the keys before it left it. The first tests look at each window's
 * own layout and scroll range. The last ones run through a table of the three commands to check
 * what the windows share: opening, closing, and going to the first and last entry.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "reports/report_commands.h"
#include "support/headless_app.h"
#include "support/universe_fixture.h"
#include "ui/palette.h"
#include "universe/new_database.h"

namespace nvq {
namespace {

using test::HeadlessApp;
using test::Universe;

// Fills up with blanks to the width of a screen area, because TextAt returns the blanks too. A
// text longer than the width would be cut.
std::string Padded(std::string text, std::size_t width) {
  text.resize(width, ' ');
  return text;
}

// The sector list of the window at its place: its rows start at screen column 4, row 4, and
// show 41 characters.
constexpr int kSectorRowX = 4;
constexpr int kSectorRowY = 4;
constexpr int kSectorRowWidth = 41;

std::string SectorRowOnScreen(const HeadlessApp& h, int row) {
  return h.term.TextAt(kSectorRowX, kSectorRowY + row, kSectorRowWidth);
}

// Counts the windows directly on the desktop whose dynamic type is W or derived from it. Other
// views there are skipped, so the result does not depend on what else the desktop holds.
template <typename W>
int WindowsOfType(HeadlessApp& h) {
  int count = 0;
  for (ui::View* view : h.app.GetDesktop().Children()) {
    if (dynamic_cast<W*>(view) != nullptr) ++count;
  }
  return count;
}

TEST(SectorListWindow, ShowsTitleHeadingAndTheFirstSectors) {
  Universe u(1000, 1000);
  u.Warps(2, {3, 4});
  u.Port(2, 3);
  HeadlessApp h;
  RunDumpSectorsCommand(h.app, u.store());
  h.term.Then([&] {
    // If the title is not found, value_or supplies a default point, so the comparison fails and
    // prints the screen instead of reading an empty optional.
    EXPECT_EQ(h.term.Find(" List of sectors ").value_or(ui::Point{}).y, 1) << h.Screen();
    EXPECT_EQ(h.term.TextAt(4, 2, 22), Padded("Prt Sector Warps", 22));
    EXPECT_EQ(SectorRowOnScreen(h, 0), Padded("    1", 41));
    // The class begins 38 columns into the row, which is screen column 42.
    EXPECT_EQ(SectorRowOnScreen(h, 1), Padded("    2      3    4", 38) + "SBB");
    EXPECT_EQ(SectorRowOnScreen(h, 17), Padded("   18", 41));
  });
  h.app.Run();
}

TEST(SectorListWindow, FiveDigitSectorsOpenItWiderAndAreTypedWhole) {
  Universe u(30000, 30000);
  u.Warps(21068, {13457, 29999});
  u.Port(21068, 3);
  HeadlessApp h;
  RunDumpSectorsCommand(h.app, u.store());
  // In this universe the number line takes five digits, so the window goes to 21068 and not to a
  // cut-off 2106.
  h.term.Type("210689");  // the sixth digit is not taken
  h.term.Key(ui::kKeyEnter);
  h.term.Then([&] {
    // Rows here are 48 characters wide, with the class after 45. The typed sector becomes the top
    // row.
    EXPECT_EQ(h.term.TextAt(kSectorRowX, kSectorRowY, 48),
              Padded(" 21068   13457 29999", 45) + "SBB")
        << h.Screen();
    EXPECT_EQ(h.term.TextAt(kSectorRowX, kSectorRowY + 1, 6), " 21069");
  });
  h.app.Run();
}

TEST(SectorListWindow, UnexploredSectorsStandApartFromExploredOnes) {
  Universe u(1000, 1000);
  u.Warps(2, {3});
  u.Warps(3, {2}, /*explored=*/false);
  HeadlessApp h;
  RunDumpSectorsCommand(h.app, u.store());
  h.term.Then([&] {
    // Column 4 of a row holds the last digit of the number, so the attribute is that of a drawn
    // character and not of a leading blank. The rows compared are sector 1, left as created, and
    // sector 2, which is explored.
    const ui::Attr unexplored = h.term.AttrAt(kSectorRowX + 4, kSectorRowY);
    const ui::Attr explored = h.term.AttrAt(kSectorRowX + 4, kSectorRowY + 1);
    EXPECT_EQ(explored, ui::Palette::Gray().scrollerNormal);
    EXPECT_EQ(unexplored, ui::Palette::Gray().scrollerDim);
    // The text colour itself must differ. Two attributes that differed only in the background
    // would pass a plain comparison of attributes.
    EXPECT_NE(ui::ForegroundOf(explored), ui::ForegroundOf(unexplored));
    EXPECT_EQ(h.term.AttrAt(kSectorRowX + 4, kSectorRowY + 2), unexplored)
        << "warps alone do not make a sector explored";
  });
  h.app.Run();
}

TEST(SectorListWindow, KeysScrollItAsFarAsTheLastSector) {
  Universe u(1000, 1000);
  HeadlessApp h;
  RunDumpSectorsCommand(h.app, u.store());
  h.term.Keys({"Down", "Down"});
  h.term.Then([&] { EXPECT_EQ(SectorRowOnScreen(h, 0), Padded("    3", 41)) << h.Screen(); });
  // A page moves by 17 rows, one less than is shown: from sector 3 at the top to sector 20, which
  // was the bottom row before.
  h.term.Key(ui::kKeyPageDown);
  h.term.Then([&] { EXPECT_EQ(SectorRowOnScreen(h, 0), Padded("   20", 41)) << h.Screen(); });
  // The end of the range puts sector 983 at the top, since 983 + 17 = 1000 fills the last row.
  h.term.Key(ui::kKeyCtrlPageDown);
  h.term.Then([&] {
    EXPECT_EQ(SectorRowOnScreen(h, 0), Padded("  983", 41)) << h.Screen();
    EXPECT_EQ(SectorRowOnScreen(h, 17), Padded(" 1000", 41));
  });
  h.term.Keys({"Down", "PageDown"});
  h.term.Then([&] {
    EXPECT_EQ(SectorRowOnScreen(h, 17), Padded(" 1000", 41)) << "the limit holds: " << h.Screen();
  });
  h.term.Key(ui::kKeyCtrlPageUp);
  h.term.Then([&] { EXPECT_EQ(SectorRowOnScreen(h, 0), Padded("    1", 41)) << h.Screen(); });
  h.app.Run();
}

TEST(SectorListWindow, HomeEndAndATypedNumberGoWhereTheySay) {
  Universe u(1000, 1000);
  HeadlessApp h;
  RunDumpSectorsCommand(h.app, u.store());
  h.term.Key(ui::kKeyEnd);
  h.term.Then([&] { EXPECT_EQ(SectorRowOnScreen(h, 17), Padded(" 1000", 41)) << h.Screen(); });
  h.term.Key(ui::kKeyHome);
  h.term.Then([&] { EXPECT_EQ(SectorRowOnScreen(h, 0), Padded("    1", 41)) << h.Screen(); });
  h.term.Type("4567");  // the fifth digit is not taken
  h.term.Then([&] { EXPECT_TRUE(h.term.Contains(" Go to sector 4567 ")) << h.Screen(); });
  // Three times Backspace leaves the 4 of 4567. Typing 50 after it makes 450, which shows that the
  // number is edited in place and nothing moves before Enter.
  h.term.Keys({"Backspace", "Backspace", "Backspace"});
  h.term.Type("50");
  h.term.Key(ui::kKeyEnter);
  h.term.Then([&] {
    EXPECT_EQ(SectorRowOnScreen(h, 0), Padded("  450", 41)) << h.Screen();
    EXPECT_FALSE(h.term.Contains("Go to sector")) << h.Screen();
  });
  // Sector 999 cannot be the top row without blank rows below it, so the list stops at 983. Sector
  // 999 is then in view, one row above the last.
  h.term.Type("999");
  h.term.Key(ui::kKeyEnter);
  h.term.Then([&] {
    EXPECT_EQ(SectorRowOnScreen(h, 0), Padded("  983", 41)) << "as far as the last page goes";
  });
  // Esc has two meanings here: with a number begun it drops only the number, and without one it
  // closes the window.
  h.term.Type("7");
  h.term.Key(ui::kKeyEsc);  // takes back the number, the window stays
  h.term.Then([&] {
    EXPECT_FALSE(h.term.Contains("Go to sector")) << h.Screen();
    EXPECT_EQ(WindowsOfType<SectorListWindow>(h), 1);
  });
  h.app.Run();
}

TEST(SectorListWindow, RowsBeyondASmallerUniverseLoadedMeanwhileAreBlank) {
  Universe u(2000, 1000);
  HeadlessApp h;
  RunDumpSectorsCommand(h.app, u.store());
  // Replaces the universe while the window is already open. The window keeps the scroll range of
  // the 2000 sectors it was opened with.
  h.term.Then([&] { CreateNewDatabase(u.store(), 0, 0); });  // 1000 sectors
  h.term.Key(ui::kKeyCtrlPageDown);
  // The end of the old range is position 1982, so the rows stand for sectors 1983 to 2000. None of
  // them exists any more, and they must be blank instead of showing stale or foreign data.
  h.term.Then([&] {
    for (int row = 0; row < 18; ++row) {
      EXPECT_EQ(SectorRowOnScreen(h, row), std::string(41, ' ')) << row << h.Screen();
    }
  });
  h.term.Key(ui::kKeyCtrlPageUp);
  h.term.Then([&] { EXPECT_EQ(SectorRowOnScreen(h, 0), Padded("    1", 41)) << h.Screen(); });
  h.app.Run();
}

TEST(PortListWindow, ShowsItsPortsAndBlankRowsWithoutScrolling) {
  Universe u(1000, 1000);
  u.Port(2, 3, -2000, 100, 5, 100);
  // Ports added without amounts show 0 and 50% for each product, which is what the row of port 13
  // expects.
  for (long n : {7, 9, 11, 13}) u.Port(n, 1);
  HeadlessApp h;
  RunDumpPortsCommand(h.app, u.store());
  // The rows start at screen column 7, row 5, and show 41 of their 42 characters.
  const auto row = [&](int r) { return h.term.TextAt(7, 5 + r, 41); };
  h.term.Then([&] {
    EXPECT_EQ(h.term.Find(" List of known ports ").value_or(ui::Point{}).y, 2) << h.Screen();
    EXPECT_EQ(h.term.TextAt(7, 3, 40), "Sector   Fuel Ore   Organics   Equipment");
    EXPECT_EQ(row(0), Padded("    2   -2000 100%   100 100%     5 100%", 41));
    EXPECT_EQ(row(4), Padded("   13       0  50%     0  50%     0  50%", 41));
    EXPECT_EQ(row(5), std::string(41, ' '));
    EXPECT_EQ(row(17), std::string(41, ' '));
  });
  // All ports fit on the page, so none of these keys may move the list.
  h.term.Keys({"Down", "PageDown", "Ctrl+PageDown"});
  h.term.Then([&] { EXPECT_EQ(row(0).substr(0, 5), "    2") << "5 ports do not scroll"; });
  h.app.Run();
}

TEST(PortListWindow, KeysScrollItToTheLastPortOfWhenItWasOpened) {
  Universe u(1000, 1000);
  for (long n = 1; n <= 20; ++n) u.Port(n, 1);
  HeadlessApp h;
  RunDumpPortsCommand(h.app, u.store());
  const auto row = [&](int r) { return h.term.TextAt(7, 5 + r, 5); };
  // The range is fixed when the window opens: 20 ports less 18 rows allow position 2. Port 3 is
  // then at the top and port 20 at the bottom, and neither key reaches port 21.
  h.term.Then([&] { u.Port(21, 1); });  // a port added later is beyond the range
  h.term.Keys({"Ctrl+PageDown", "Down"});
  h.term.Then([&] {
    EXPECT_EQ(row(0), "    3") << h.Screen();
    EXPECT_EQ(row(17), "   20");
  });
  h.app.Run();
}

TEST(AreaListWindow, ShowsTwoRowsPerAreaAndScrollsByTwoEntriesAtMost) {
  Universe u(1000, 1000);
  for (int a = 1; a <= 12; ++a) {
    // Each area gets two sectors, such as 101 and 201 for the first, so a member row that belongs
    // to the wrong heading is noticed.
    u->AddSectorToArea(100 + a, "Area " + std::to_string(a));
    u->AddSectorToArea(200 + a, "Area " + std::to_string(a));
  }
  HeadlessApp h;
  RunDumpAreasCommand(h.app, u.store());
  // The rows start at screen column 5, row 2, and show 68 characters.
  const auto row = [&](int r) { return h.term.TextAt(5, 2 + r, 68); };
  h.term.Then([&] {
    EXPECT_EQ(h.term.Find(" List of known areas ").value_or(ui::Point{}).y, 1) << h.Screen();
    EXPECT_EQ(row(0), Padded("( 1) Area 1", 68));
    EXPECT_EQ(row(1), Padded("    101  201", 68));
    EXPECT_EQ(row(18), Padded("(10) Area 10", 68));
  });
  // Twelve areas less the ten in view leave position 2, where area 3 is at the top. Row 19 then
  // holds the members of area 12. The further Down must not go past that.
  h.term.Keys({"Ctrl+PageDown", "Down"});
  h.term.Then([&] {
    EXPECT_EQ(row(0), Padded("( 3) Area 3", 68)) << h.Screen();
    EXPECT_EQ(row(19), Padded("    112  212", 68));
  });
  h.app.Run();
}

TEST(AreaListWindow, AFewAreasLeaveTheRowsBelowThemBlank) {
  Universe u(1000, 1000);
  for (int a = 1; a <= 3; ++a) u->AddSectorToArea(a, "Zone " + std::to_string(a));
  HeadlessApp h;
  RunDumpAreasCommand(h.app, u.store());
  // Three areas take six rows, so Down has nowhere to scroll to. The third heading stays in row 4,
  // and rows 6 to 19 are blank.
  h.term.Key(ui::kKeyDown);
  h.term.Then([&] {
    EXPECT_EQ(h.term.TextAt(5, 2 + 4, 68), Padded("( 3) Zone 3", 68)) << h.Screen();
    for (int r = 6; r < 20; ++r) EXPECT_EQ(h.term.TextAt(5, 2 + r, 68), std::string(68, ' '));
  });
  h.app.Run();
}

// One list command with what the shared tests need to treat it like the others: how to open it,
// how to count its windows and where to click to close it.
struct DumpCommand {
  const char* name;
  // Returns the new window, so that a test can compare it with the desktop's current view.
  std::function<ui::View*(HeadlessApp&, SectorStore&)> run;
  std::function<int(HeadlessApp&)> count;
  ui::Point closeBox;  // on the screen
};

// The row of each close box is the one in which the window's title was found above: 1 for sectors,
// 2 for ports and 1 for areas. A window that moves needs its entry changed here too.
const DumpCommand kDumpCommands[] = {
    {"sectors",
     [](HeadlessApp& h, SectorStore& s) { return RunDumpSectorsCommand(h.app, s); },
     WindowsOfType<SectorListWindow>,
     {6, 1}},
    {"ports",
     [](HeadlessApp& h, SectorStore& s) { return RunDumpPortsCommand(h.app, s); },
     WindowsOfType<PortListWindow>,
     {9, 2}},
    {"areas",
     [](HeadlessApp& h, SectorStore& s) { return RunDumpAreasCommand(h.app, s); },
     WindowsOfType<AreaListWindow>,
     {5, 1}},
};

TEST(DumpCommands, EachUseOpensAFurtherWindowThatEscCloses) {
  for (const DumpCommand& command : kDumpCommands) {
    Universe u(1000, 1000);
    HeadlessApp h;
    ui::View* first = command.run(h, u.store());
    ui::View* second = command.run(h, u.store());
    EXPECT_NE(first, second) << command.name;
    // Counted before the application runs, which shows that the command itself puts the window on
    // the desktop.
    EXPECT_EQ(command.count(h), 2) << command.name;
    EXPECT_EQ(h.app.GetDesktop().Current(), second) << command.name;
    h.term.Key(ui::kKeyEsc);
    // Esc closes only the current window, and the one opened before it becomes current again. The
    // second Esc therefore meets the first window.
    h.term.Then([&] {
      EXPECT_EQ(command.count(h), 1) << command.name;
      EXPECT_EQ(h.app.GetDesktop().Current(), first) << command.name;
    });
    h.term.Key(ui::kKeyEsc);
    h.app.Run();
    EXPECT_EQ(command.count(h), 0) << command.name;
  }
}

TEST(DumpCommands, HomeAndEndGoToTheFirstAndTheLastEntry) {
  for (const DumpCommand& command : kDumpCommands) {
    Universe u(1000, 1000);
    // Sixty ports and areas are more than a page of 18 or 10 entries, and the 1000 sectors are
    // too. Without a surplus End would change nothing and the comparison below would fail.
    for (int k = 1; k <= 60; ++k) {
      u.Port(k, 1);
      u->AddSectorToArea(k, "Area " + std::to_string(k));
    }
    HeadlessApp h;
    command.run(h, u.store());
    // Filled from within the run, because the window is to be drawn before its screen is taken.
    // Comparing whole screens lets one test serve three layouts.
    std::string first;
    h.term.Then([&] { first = h.term.Dump(); });
    h.term.Key(ui::kKeyEnd);
    h.term.Then([&] { EXPECT_NE(h.term.Dump(), first) << command.name << h.Screen(); });
    h.term.Key(ui::kKeyHome);
    h.term.Then([&] { EXPECT_EQ(h.term.Dump(), first) << command.name << h.Screen(); });
    h.app.Run();
  }
}

TEST(DumpCommands, AltNumberAndAltF3ReachTheListWindows) {
  Universe u(1000, 1000);
  HeadlessApp h;
  ui::View* first = RunDumpSectorsCommand(h.app, u.store());
  ui::View* second = RunDumpPortsCommand(h.app, u.store());
  // Windows are numbered in the order of opening, so Alt+1 is the sector list although the port
  // list lies in front.
  h.term.Key(ui::AltKey('1'));
  h.term.Then([&] { EXPECT_EQ(h.app.GetDesktop().Current(), first) << h.Screen(); });
  h.term.Key(ui::AltKey('2'));
  h.term.Then([&] { EXPECT_EQ(h.app.GetDesktop().Current(), second) << h.Screen(); });
  // Alt+F3 closes the current window. That is the port list, because Alt+2 has just brought it
  // forward.
  h.term.Key(ui::AltFunctionKey(3));
  h.term.Then([&] {
    EXPECT_EQ(WindowsOfType<PortListWindow>(h), 0);
    EXPECT_EQ(WindowsOfType<SectorListWindow>(h), 1);
  });
  h.app.Run();
}

TEST(DumpCommands, TheCloseBoxClosesTheWindow) {
  for (const DumpCommand& command : kDumpCommands) {
    Universe u(1000, 1000);
    HeadlessApp h;
    command.run(h, u.store());
    h.term.Then([&] {
      // The cast is needed where plain char is signed: the byte 0xFE would then be -2 and never
      // equal 254. Checking the mark first tells a wrong position in the table from a click that
      // fails to close.
      EXPECT_EQ(static_cast<unsigned char>(h.term.Row(command.closeBox.y)[command.closeBox.x]),
                0xFE)
          << command.name << h.Screen();
    });
    h.term.Click(command.closeBox);
    h.app.Run();
    EXPECT_EQ(command.count(h), 0) << command.name;
  }
}

}  // namespace
}  // namespace nvq
