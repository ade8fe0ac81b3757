/*
 * Plays the paired-ports command from its dialog through the list window, the print command and
 * the shared start-sector history, on a terminal without a screen. A test first queues keys,
 * clicks and checks on the terminal; running the command then works through that queue. A check
 * inside Then sees the screen as it is at its place in the queue, while the settings that were
 * kept are checked after the command has returned. CommandFixture holds the universe, options,
 * configuration and fake runner that the command is given.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "support/headless_app.h"
#include "support/universe_fixture.h"
#include "trade/fake_runner.h"
#include "trade/trade_commands.h"

namespace nvq {
namespace {

using test::FakeRunner;
using test::HeadlessApp;
using test::Universe;

// The screen cell of a cell of the dialog, which stands at (6, 3) on the desktop; the desktop
// starts on screen row 1.
ui::Point At(int x, int y) {
  // Cell (37, 4) of the dialog becomes screen cell (6 + 37, 1 + 3 + 4) = (43, 8).
  return {6 + x, 1 + 3 + y};
}

std::string TextAt(const HeadlessApp& h, int x, int y, std::size_t width) {
  const ui::Point p = At(x, y);
  return h.term.TextAt(p.x, p.y, static_cast<int>(width));
}

// The first row of the list window, at (2, 0) on the desktop with its list at (2, 1).
std::string FirstListRow(const HeadlessApp& h) {
  // The column is 2 + 2 and the row 1 + 0 + 1, counting the desktop's first row; 60 cells take in
  // one whole pair line.
  return h.term.TextAt(4, 2, 60);
}

// The focus starts on the pairings, the last control; Tab goes round in the order of building.
void TabToLeastAmount(ui::HeadlessTerminal& term) {
  // The first Tab wraps from the last control to the first, so this reaches the right field only
  // while the focus is still on the pairings.
  term.Keys({"Tab", "Tab", "Tab"});
}

// The starting values 1500 and 750 differ from the numbers the tests type, so a setting kept or
// changed by mistake shows up.
struct CommandFixture {
  CommandFixture() {
    u->StartSector = 1500;
    options.LeastAmount = 750;
  }
  void Run() { RunPairedPortsCommand(h.app, u.store(), options, config, runner); }

  Universe u{2000, 1000};
  Options options;
  ProgramConfig config;
  FakeRunner runner;
  HeadlessApp h;
};

TEST(PairedPortsView, ShowsItsControlsAtTheirPlacesWithTheSettings) {
  CommandFixture f;
  f.h.term.Then([&] {
    struct Place {
      std::string text;
      int x, y;
    };
    // The blanks around a text are compared too, so they pin the edges of a control as well as its
    // words. \x07 is the mark of the chosen radio button.
    const Place places[] = {
        {" List paired Ports ", 13, 0},
        {"    Ok   ", 33, 2},
        {"  Cancel ", 33, 4},
        {" (\x07) Organics <-> Equipment", 2, 2},
        {" ( ) Fuel Ore <-> Equipment", 2, 3},
        {" ( ) Fuel Ore <-> Organics", 2, 4},
        {" [X] Use least-amount-filter", 2, 6},
        {" [X] Sort by Distance", 2, 7},
        {" [ ] Allow doubles", 2, 8},
        {" 750  ", 34, 6},
        {" 1500 ", 34, 7},
    };
    for (const Place& p : places) {
      EXPECT_EQ(TextAt(f.h, p.x, p.y, p.text.size()), p.text) << p.text << f.h.Screen();
    }
    // Column 4 is the mark itself: the cluster's text starts at column 2 with a blank, and the
    // bracket stands at 3.
    EXPECT_EQ(f.h.term.Cursor(), At(4, 2)) << "on the first pairing";
  });
  f.h.term.Key(ui::kKeyEsc);
  f.Run();
}

TEST(PairedPortsView, CancelChangesNeitherSettingAndOpensNoList) {
  struct Case {
    const char* how;
    std::function<void(ui::HeadlessTerminal&)> close;
  } cases[] = {
      {"Esc", [](ui::HeadlessTerminal& t) { t.Key(ui::kKeyEsc); }},
      {"Alt+C", [](ui::HeadlessTerminal& t) { t.Key(ui::AltKey('c')); }},
      {"click on Cancel", [](ui::HeadlessTerminal& t) { t.Click(At(37, 4)); }},
      {"close box", [](ui::HeadlessTerminal& t) { t.Click(At(3, 0)); }},
  };
  for (const Case& c : cases) {
    CommandFixture f;
    // Both fields get valid new values before the dialog closes, so the old ones survive only if
    // cancelling drops the input.
    TabToLeastAmount(f.h.term);
    f.h.term.Type("600");
    f.h.term.Key(ui::kKeyTab);
    f.h.term.Type("20");
    c.close(f.h.term);
    bool listShown = false;
    // Queued behind the closing input, this runs only if some window still asks for input after
    // the dialog has gone.
    f.h.term.Probe([&] { listShown = true; });
    f.Run();
    EXPECT_EQ(f.u->StartSector, 1500) << c.how;
    EXPECT_EQ(f.options.LeastAmount, 750) << c.how;
    EXPECT_FALSE(listShown) << c.how;
  }
}

TEST(PairedPortsView, RefusesNumbersOutOfRange) {
  struct Case {
    const char* leastAmount;
    const char* startSector;
    const char* message;
  } cases[] = {
      {"2001", "20", "Enter a number from 0 to 2000."},
      {"-1", "20", "Enter a number from 0 to 2000."},
      {"600", "0", "Enter a number from 1 to 2000."},
      {"600", "2001", "Enter a number from 1 to 2000."},
  };
  // One number is out of range in each case and the other is valid, and neither may be kept: with
  // 600 and 0 the valid 600 must not reach LeastAmount, which stays 750.
  for (const Case& c : cases) {
    CommandFixture f;
    TabToLeastAmount(f.h.term);
    f.h.term.Type(c.leastAmount);
    f.h.term.Key(ui::kKeyTab);
    f.h.term.Type(c.startSector);
    f.h.term.Key(ui::kKeyEnter);
    f.h.term.Then([&] {
      EXPECT_TRUE(f.h.term.Contains(c.message)) << c.message << f.h.Screen();
      EXPECT_TRUE(f.h.term.Contains(" List paired Ports ")) << "the dialog stays open";
    });
    f.h.term.Key(ui::kKeyEnter);  // closes the error box
    f.h.term.Key(ui::kKeyEsc);
    f.Run();
    EXPECT_EQ(f.u->StartSector, 1500) << c.message;
    EXPECT_EQ(f.options.LeastAmount, 750) << c.message;
  }
}

TEST(PairedPortsView, OkKeepsTheSettingsAndListsThePairsOfTheChosenPairing) {
  // BBS in 10 and BSB in 20, two-way neighbours: a pair of "Organics <-> Equipment" only.
  const std::string pairLine = std::string("(-1000/ 1200/-3000)  ") + "  20" + " - " + "  10" +
                               "  (" + "-1500/-2000/ 2500" + ")" + " " + "  [ 0]";
  struct Case {
    int downs;
    const char* title;
    std::string firstRow;
  } cases[] = {
      {0, " Organics <-> Equipment ", pairLine},
      {1, " Fuel Ore <-> Equipment ", std::string(60, ' ')},
      {2, " Fuel Ore <-> Organics ", std::string(60, ' ')},
  };
  for (const Case& c : cases) {
    CommandFixture f;
    // A negative amount is bought and a positive one sold. The smallest amount here is 1000, above
    // the 600 typed below, so the least-amount filter does not drop the pair.
    f.u.Port(10, 1, -1500, -2000, 2500);
    f.u.Port(20, 2, -1000, 1200, -3000);
    f.u.Link(10, 20);
    // Down moves the choice along with the cursor, and the focus stays in the cluster, so the Tabs
    // that follow still start from the pairings.
    for (int i = 0; i < c.downs; ++i) f.h.term.Key(ui::kKeyDown);
    TabToLeastAmount(f.h.term);
    f.h.term.Type("600");
    f.h.term.Key(ui::kKeyTab);
    f.h.term.Type("20");
    f.h.term.Key(ui::kKeyEnter);
    f.h.term.Then([&] {
      EXPECT_FALSE(f.h.term.Contains(" List paired Ports ")) << c.title << f.h.Screen();
      EXPECT_TRUE(f.h.term.Contains(c.title)) << f.h.Screen();
      EXPECT_EQ(FirstListRow(f.h), c.firstRow) << c.title << f.h.Screen();
    });
    // OK has already stored the settings, so leaving the list with Esc does not take them back.
    f.h.term.Key(ui::kKeyEsc);
    f.Run();
    EXPECT_EQ(f.u->StartSector, 20) << c.title;
    EXPECT_EQ(f.options.LeastAmount, 600) << c.title;
  }
}

TEST(PairedPortsView, TheListPrintsWithTheConfiguredCommand) {
  CommandFixture f;
  f.config.print.command = "lpr -P desk";
  f.runner.Succeed();
  // Enter accepts the dialog unchanged, and Alt+P then goes to the list window. The universe was
  // given no ports, so an empty list is printed.
  f.h.term.Key(ui::kKeyEnter);
  f.h.term.Key(ui::AltKey('p'));
  f.h.term.Then([&] {
    EXPECT_EQ(f.runner.runs, 1);
    EXPECT_TRUE(f.h.term.Contains(" Organics <-> Equipment ")) << f.h.Screen();
  });
  f.h.term.Key(ui::kKeyEsc);
  f.Run();
  EXPECT_EQ(f.runner.words, (std::vector<std::string>{"lpr", "-P", "desk"}));
  EXPECT_EQ(f.runner.input.substr(0, 12), "CROSSPORTS: ");
}

TEST(StartSectorHistory, OffersTheStartsTypedInAnotherDialog) {
  CommandFixture f;
  // Each pass plays its own keys to the end, so 250 is entered before 300. Both commands must use
  // the same app, because the histories live there.
  for (const char* typed : {"250", "300"}) {
    // "Find next port": seven Tabs from the class boxes to the start field.
    for (int i = 0; i < 7; ++i) f.h.term.Key(ui::kKeyTab);
    f.h.term.Type(typed);
    f.h.term.Key(ui::kKeyEnter);
    RunNextPortCommand(f.h.app, f.u.store());
  }
  // The steps below rely on 300 being the field's text when the dialog opens, so the test stops
  // here otherwise.
  ASSERT_EQ(f.u->StartSector, 300);

  f.h.term.Click(At(42, 7));  // the history button of the start sector
  f.h.term.Then([&] {
    // The list drops over the field, the field's own text at the top, the earlier one below.
    const ui::Point field = At(34, 7);
    EXPECT_NE(f.h.term.Row(field.y).find(" 300 "), std::string::npos) << f.h.Screen();
    EXPECT_NE(f.h.term.Row(field.y + 1).find(" 250 "), std::string::npos) << f.h.Screen();
  });
  f.h.term.Keys({"Down", "Enter"});
  f.h.term.Then([&] { EXPECT_EQ(TextAt(f.h, 34, 7, 5), " 250 ") << f.h.Screen(); });
  f.h.term.Key(ui::kKeyEnter);
  f.h.term.Key(ui::kKeyEsc);  // the list window
  f.Run();
  EXPECT_EQ(f.u->StartSector, 250);
  // The newest entry comes first and nothing is doubled: choosing 250 again moves it ahead of 300
  // instead of adding a third entry.
  EXPECT_EQ(f.h.app.Histories().Entries(2), (std::vector<std::string>{"250", "300"}));
}

}  // namespace
}  // namespace nvq
