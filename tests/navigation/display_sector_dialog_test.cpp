/*
 * Drives the sector dialog with scripted keys and clicks and reads its lines back from the
 * headless screen. The steps are queued first and played by ExecView or RunDisplaySectorCommand,
 * so universe and dialog must outlive that call. The number in the field and the lines below it
 * are separate states: typing changes the first, and the lines follow only when Enter or Show
 * accepts the number.
 */
#include "navigation/display_sector_dialog.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "navigation/display_sector.h"
#include "navigation/navigation_commands.h"
#include "support/headless_app.h"
#include "support/universe_fixture.h"
#include "ui/palette.h"

namespace nvq {
namespace {

using test::HeadlessApp;
using test::Universe;

// The dialog's lines start at screen column 5, its first line is on screen row 8.
constexpr int kLineX = 5;
constexpr int kLineY = 8;
constexpr int kLineWidth = 60;

// Fills the text with blanks to the full line width, and would cut a longer one. Compared with a
// whole line from the screen, it also exposes characters left over from a longer text shown
// earlier.
std::string Padded(std::string text, std::size_t width = kLineWidth) {
  text.resize(width, ' ');
  return text;
}

std::string LineOnScreen(const HeadlessApp& h, int line) {
  return h.term.TextAt(kLineX, kLineY + line, kLineWidth);
}

// Sector 1 leads to an explored and an unexplored sector; sector 7 has a port.
void SmallUniverse(Universe& u) {
  u.Warps(1, {2, 3});
  u.Warps(2, {1});
  u.Warps(3, {1}, /*explored=*/false);
  u.Warps(7, {8, 2});
  u.Port(7, 4);
  u->AddSectorToArea(7, "Deep Rift");
}

TEST(TDisplaySectorDialog, OpensWithItsControlsShowingSectorOne) {
  Universe u(1000, 1000);
  SmallUniverse(u);
  HeadlessApp h;
  h.term.Then([&] {
    // A text that is not found falls back to the point (0, 0), so its row 0 fails the comparison
    // instead of an empty optional being read.
    EXPECT_EQ(h.term.Find(" Display sector ").value_or(ui::Point{}).y, 4) << h.Screen();
    EXPECT_EQ(h.term.TextAt(5, 6, 9), "Sector  :");
    EXPECT_EQ(h.term.TextAt(16, 6, 2), "1 ");
    EXPECT_EQ(h.term.Find("Show").value_or(ui::Point{}).y, 6);
    EXPECT_EQ(h.term.Find("Close").value_or(ui::Point{}).y, 6);
    EXPECT_EQ(LineOnScreen(h, 0), Padded("Sector  :    1 in uncharted space."));
    EXPECT_EQ(LineOnScreen(h, 1), Padded("Warps to Sector(s) : 2 - (3)"));
    // Sector 1 has no port, so the warps move up to the second line and the third stays blank.
    EXPECT_EQ(LineOnScreen(h, 2), Padded(""));
    EXPECT_EQ(h.term.AttrAt(kLineX, kLineY), ui::Palette::Gray().staticText);
  });
  h.term.Key(ui::kKeyEsc);
  RunDisplaySectorCommand(h.app, u.store());
  EXPECT_TRUE(h.app.GetDesktop().Children().empty()) << "run, then destroyed";
}

// Three ways of showing the typed sector must give the same lines. They differ in the focus: Enter
// and Alt+S leave it on the field, a click takes it to the button.
TEST(TDisplaySectorDialog, ShowRedrawsWithTheSectorTypedAndTheFocusStaysWhereItWas) {
  struct Case {
    const char* how;
    std::function<void(HeadlessApp&)> show;
    bool focusOnField;  // afterwards
  } cases[] = {
      {"Enter", [](HeadlessApp& h) { h.term.Key(ui::kKeyEnter); }, true},
      {"Alt+S", [](HeadlessApp& h) { h.term.Key(ui::AltKey('s')); }, true},
      {"click on Show",
       [](HeadlessApp& h) {
         h.term.Click({52, 6});
       },
       false},
  };
  for (const Case& c : cases) {
    Universe u(1000, 1000);
    SmallUniverse(u);
    HeadlessApp h;
    TDisplaySectorDialog dialog(u.store());
    // The 7 replaces the initial 1 instead of following it, as the value 7 after showing proves;
    // appended it would read 17.
    h.term.Type("7");
    h.term.Then([&] {
      EXPECT_EQ(LineOnScreen(h, 0), Padded("Sector  :    1 in uncharted space."))
          << "typing alone shows nothing new: " << c.how;
    });
    c.show(h);
    h.term.Then([&] {
      EXPECT_EQ(dialog.SectorValue(), 7) << c.how;
      EXPECT_EQ(LineOnScreen(h, 0), Padded("Sector  :    7 in Deep Rift.")) << c.how << h.Screen();
      EXPECT_EQ(LineOnScreen(h, 1), Padded("Ports   : Class 4 (SSB)")) << c.how;
      // Sector 8 is unknown and stands in parentheses; the warps keep the order 8, 2 in which they
      // were stored.
      EXPECT_EQ(LineOnScreen(h, 2), Padded("Warps to Sector(s) : (8) - 2")) << c.how;
      EXPECT_EQ(dialog.Current() == &dialog.SectorInput(), c.focusOnField) << c.how;
    });
    if (!c.focusOnField) h.term.Key(ui::kKeyShiftTab);  // back to the field
    h.term.Type("3");
    h.term.Key(ui::kKeyEnter);
    h.term.Then([&] {
      EXPECT_EQ(dialog.SectorInput().Text(), "3") << "the new number replaced the old: " << c.how;
      EXPECT_EQ(LineOnScreen(h, 0), Padded("Sector  :    3 in uncharted space (unexplored)."))
          << c.how << h.Screen();
      // Sector 7 filled three lines and sector 3 needs two, so the third must be cleared and not
      // merely left alone.
      EXPECT_EQ(LineOnScreen(h, 2), Padded("")) << "the port line is gone: " << c.how;
    });
    h.term.Key(ui::AltKey('c'));
    EXPECT_EQ(h.app.ExecView(dialog), ui::cmCancel) << c.how;
  }
}

TEST(TDisplaySectorDialog, ASectorWithoutKnownWarpsHasNoInformation) {
  Universe u(1000, 1000);
  u.Port(9, 1);  // explored, with a port, but no warp known
  HeadlessApp h;
  TDisplaySectorDialog dialog(u.store());
  h.term.Type("9");
  h.term.Key(ui::kKeyEnter);
  h.term.Then([&] {
    EXPECT_EQ(LineOnScreen(h, 0), Padded("No information available.")) << h.Screen();
    EXPECT_EQ(LineOnScreen(h, 1), Padded(""));
  });
  h.term.Key(ui::kKeyEsc);
  EXPECT_EQ(h.app.ExecView(dialog), ui::cmCancel);
}

TEST(TDisplaySectorDialog, TheFieldRefusesNumbersOutsideTheUniverse) {
  // One above the limit, one below it, a negative number and one too large for 32 bits. The minus
  // sign must reach the check: were it dropped like a letter, 5 would be a valid sector and no
  // message would appear.
  for (const char* typed : {"1001", "0", "-5", "99999999999"}) {
    Universe u(1000, 1000);
    SmallUniverse(u);
    HeadlessApp h;
    TDisplaySectorDialog dialog(u.store());
    h.term.Type(typed);
    h.term.Key(ui::kKeyEnter);
    h.term.Then([&] {
      EXPECT_TRUE(h.term.Contains("Enter a number from 1 to 1000.")) << typed << h.Screen();
    });
    // While the message is open it takes this Enter, so the number is not checked a second time.
    // The dialog stays open with the focus back on the field.
    h.term.Key(ui::kKeyEnter);  // the message goes
    h.term.Then([&] {
      EXPECT_TRUE(h.term.Contains(" Display sector ")) << typed << ": still open";
      for (int line = 0; line < 3; ++line) {
        // The refused number also wipes the lines of sector 1, so old information never stands
        // beside a number it does not belong to.
        EXPECT_EQ(LineOnScreen(h, line), Padded("")) << typed << h.Screen();
      }
      EXPECT_EQ(dialog.Current(), &dialog.SectorInput()) << typed;
    });
    h.term.Key(ui::kKeyEsc);
    EXPECT_EQ(h.app.ExecView(dialog), ui::cmCancel) << typed;
  }
}

TEST(TDisplaySectorDialog, TheFieldTakesOnlyDigits) {
  Universe u(1000, 1000);
  SmallUniverse(u);
  HeadlessApp h;
  TDisplaySectorDialog dialog(u.store());
  // Letters are dropped one by one as they are typed, so the 7 between them survives and is a
  // valid sector.
  h.term.Type("x7y");
  h.term.Key(ui::kKeyEnter);
  h.term.Then([&] {
    EXPECT_EQ(dialog.SectorInput().Text(), "7");
    EXPECT_EQ(LineOnScreen(h, 0), Padded("Sector  :    7 in Deep Rift.")) << h.Screen();
  });
  h.term.Key(ui::kKeyEsc);
  EXPECT_EQ(h.app.ExecView(dialog), ui::cmCancel);
}

}  // namespace
}  // namespace nvq
