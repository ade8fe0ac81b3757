/*
 * Shows the window of found pairs on a headless terminal and checks its drawing, scrolling,
 * printing and closing. WindowFixture fills the store with numbered lines, the tests queue input
 * and checks, and ExecView then plays them and returns the command that closed the window.
 * ShownLines reads the visible rows back from the screen and Expected computes what they should
 * be, so a scroll position is checked by the line numbers it brings into view.
 */
#include "trade/pairs_window.h"

#include <gtest/gtest.h>

#include <string>

#include "support/headless_app.h"
#include "support/universe_fixture.h"
#include "trade/fake_runner.h"
#include "trade/pair_lines.h"
#include "trade/pairing.h"

namespace nvq {
namespace {

using test::FakeRunner;
using test::HeadlessApp;
using test::Universe;

constexpr int kScrollerLeft = 2 + 2;  // window at (2, 0) on the desktop, scroller at (2, 1)
// The three parts are the desktop's first screen row, the window's row and the scroller's row
// within the window.
constexpr int kScrollerTop = 1 + 0 + 1;
constexpr int kRows = 20;

std::string ListLine(int k) {
  std::string line = "line " + std::to_string(k);
  // Padding to the full width lets a line be compared with a screen row cell by cell.
  line.resize(kPairLineLength, ' ');
  return line;
}

// Text lines as BuildPairLines leaves them for count pairs: "line k", blank lines after.
void StoreLines(SectorStore& store, int count) {
  // Lines count from 1. PutTextLine stores what LineBuffer holds, so the buffer is filled first,
  // and after the loop it still holds the last line.
  for (int k = 1; k <= std::max(kBlankPairLines, count); ++k) {
    store.LineBuffer = k <= count ? ListLine(k) : std::string(kPairLineLength, ' ');
    store.PutTextLine(k);
  }
}

std::string RowText(const HeadlessApp& h, int row) {
  return h.term.TextAt(kScrollerLeft, kScrollerTop + row, kPairLineLength);
}

// The list lines the scroller shows from its first row on, a blank row as "".
std::vector<std::string> ShownLines(const HeadlessApp& h) {
  std::vector<std::string> shown;
  for (int row = 0; row < kRows; ++row) {
    std::string text = RowText(h, row);
    // On a blank row find_last_not_of gives npos, and npos + 1 wraps to 0, so the whole text is
    // erased.
    text.erase(text.find_last_not_of(' ') + 1);
    shown.push_back(text);
  }
  return shown;
}

std::vector<std::string> Expected(int first, int count) {
  std::vector<std::string> lines;
  for (int row = 0; row < kRows; ++row) {
    const int k = first + row;
    lines.push_back(k <= count ? "line " + std::to_string(k) : "");
  }
  return lines;
}

// The order of the members matters: printer is built from runner, and window from the store and
// printer, so those must come first and are destroyed last. The lines are stored after the window
// is built, as they are not needed until it draws.
struct WindowFixture {
  explicit WindowFixture(int count, int pairing = 0)
      : printer(runner, "lp -d desk"),
        window(std::string(PairingText(pairing)), static_cast<std::size_t>(count), pairing,
               u.store(), printer) {
    StoreLines(u.store(), count);
  }
  Universe u{1000, 1000};
  HeadlessApp h;
  FakeRunner runner;
  PairsPrinter printer;
  TPairsWindow window;
};

TEST(PairsWindowView, ShowsItsTitleButtonsAndTheLines) {
  WindowFixture f(5, 1);
  f.h.term.Then([&] {
    EXPECT_TRUE(f.h.term.Contains(" Fuel Ore <-> Equipment ")) << f.h.Screen();
    EXPECT_EQ(f.h.term.TextAt(2 + 63, 1 + 2, 9), "    Ok   ") << f.h.Screen();
    EXPECT_EQ(f.h.term.TextAt(2 + 63, 1 + 4, 9), "  Print  ") << f.h.Screen();
    EXPECT_EQ(ShownLines(f.h), Expected(1, 5)) << "rows 6..20 blank" << f.h.Screen();
    // ShownLines cuts off the blanks at the end, so the padded width is checked separately here.
    EXPECT_EQ(RowText(f.h, 0), ListLine(1));
  });
  f.h.term.Key(ui::kKeyEnter);
  EXPECT_EQ(f.h.app.ExecView(f.window), ui::cmOK);
  EXPECT_EQ(f.window.PairCount, 5u);
  EXPECT_EQ(f.window.Pairing, 1);
}

TEST(PairsWindowView, DrawingLeavesTheLineBufferAlone) {
  WindowFixture f(25);
  // This has to follow the fixture's set-up, which fills the lines through the same buffer.
  // PageDown then makes the window draw other lines, which must not pass through it.
  f.u->LineBuffer = "kept";
  f.h.term.Keys({"PageDown"});
  f.h.term.Then([&] {
    EXPECT_EQ(RowText(f.h, 0), ListLine(6)) << f.h.Screen();
    EXPECT_EQ(f.u->LineBuffer, "kept");
  });
  f.h.term.Key(ui::kKeyEnter);
  f.h.app.ExecView(f.window);
  EXPECT_EQ(f.u->LineBuffer, "kept");
}

TEST(PairsWindowView, ScrollsNoFurtherThanTheLastPair) {
  struct Case {
    int count;
    std::vector<std::string> keys;
    int firstShown;
  } cases[] = {
      {0, {"Down", "PageDown", "Ctrl+PageDown"}, 1},
      {5, {"PageDown"}, 1},
      {20, {"Down", "Ctrl+PageDown"}, 1},
      {25, {"Down", "Down"}, 3},
      {25, {"PageDown", "PageDown", "PageDown"}, 6},
      {25, {"Ctrl+PageDown", "Down", "Down"}, 6},
      {25, {"Ctrl+PageDown", "Up"}, 5},
      {45, {"Ctrl+PageDown"}, 26},
  };
  for (const Case& c : cases) {
    WindowFixture f(c.count);
    for (const std::string& key : c.keys) f.h.term.Keys({key});
    f.h.term.Then([&] {
      EXPECT_EQ(ShownLines(f.h), Expected(c.firstShown, c.count))
          << c.count << " pairs, first shown " << c.firstShown << f.h.Screen();
      // Delta counts from 0 and the lines from 1.
      EXPECT_EQ(f.window.Scroller().Delta().y, c.firstShown - 1) << c.count;
    });
    f.h.term.Key(ui::kKeyEsc);
    EXPECT_EQ(f.h.app.ExecView(f.window), ui::cmCancel);
  }
}

TEST(PairsWindowView, PrintsThroughThePrintCommandAndStaysOpen) {
  WindowFixture f(3, 2);
  f.runner.Succeed();
  bool boxShown = false;
  // The fake calls this in the middle of the run. A check queued with Then would come too late,
  // when the status box has closed.
  f.runner.whileRunning = [&] { boxShown = f.h.term.Contains("Printing..."); };
  f.h.term.Key(ui::AltKey('p'));
  f.h.term.Then([&] {
    EXPECT_EQ(f.runner.runs, 1);
    EXPECT_TRUE(boxShown) << "the status box stands while the command runs";
    EXPECT_FALSE(f.h.term.Contains("Printing...")) << f.h.Screen();
    EXPECT_FALSE(f.h.term.Contains(" Error ")) << f.h.Screen();
    EXPECT_TRUE(f.h.term.Contains(" Fuel Ore <-> Organics ")) << "still open" << f.h.Screen();
  });
  f.h.term.Key(ui::kKeyEnter);
  EXPECT_EQ(f.h.app.ExecView(f.window), ui::cmOK);
  EXPECT_EQ(f.runner.words, (std::vector<std::string>{"lp", "-d", "desk"}));
  EXPECT_EQ(f.runner.input, PairsPrintout(f.u.store(), 3, 2));
  EXPECT_EQ(f.runner.input.substr(0, 34), "CROSSPORTS: Fuel Ore <-> Organics\n");
}

TEST(PairsWindowView, APrintFailureIsReportedAndTheWindowStaysOpen) {
  WindowFixture f(0);
  f.runner.answer.started = false;
  f.runner.answer.error = "No such file or directory";
  // Screen cell (68, 5) lies on the face of the Print button, which starts at column 65.
  f.h.term.Click({2 + 66, 1 + 4});  // the Print button
  f.h.term.Then([&] {
    EXPECT_TRUE(f.h.term.Contains(" Error ")) << f.h.Screen();
    // The box breaks the message after "could not be", so its two rows are looked for separately.
    EXPECT_TRUE(f.h.term.Contains("Printing failed: lp could not be")) << f.h.Screen();
    EXPECT_TRUE(f.h.term.Contains("started: No such file or directory")) << f.h.Screen();
  });
  f.h.term.Key(ui::kKeyEnter);
  f.h.term.Then([&] {
    EXPECT_FALSE(f.h.term.Contains(" Error ")) << f.h.Screen();
    EXPECT_TRUE(f.h.term.Contains(" Organics <-> Equipment ")) << f.h.Screen();
    EXPECT_EQ(ShownLines(f.h), Expected(1, 0));
  });
  f.h.term.Key(ui::kKeyEsc);
  EXPECT_EQ(f.h.app.ExecView(f.window), ui::cmCancel);
  // The fake counts the run and keeps the input even when its answer says that the command did not
  // start.
  EXPECT_EQ(f.runner.runs, 1);
  EXPECT_EQ(f.runner.input,
            "CROSSPORTS: Organics <-> Equipment\n" + std::string(kPrintoutRule) + "\n")
      << "no pairs: only the two heading lines";
}

}  // namespace
}  // namespace nvq
