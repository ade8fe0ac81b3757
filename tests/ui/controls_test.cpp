/*
 * Checks the basic controls by playing keys and mouse input and reading the screen cells, colours
 * and values that result. DialogFixture joins a headless application to one dialog; a test inserts
 * controls, queues input and checks, and then lets Run play them. Insert takes over the control
 * and returns a plain pointer, which stays usable after Run because the fixture still holds the
 * dialog. The scroller test puts its window on the desktop instead and runs the whole application.
 */
#include <gtest/gtest.h>

#include "support/headless_app.h"
#include "ui/button.h"
#include "ui/check_boxes.h"
#include "ui/dialog.h"
#include "ui/input_line.h"
#include "ui/label.h"
#include "ui/num_input_line.h"
#include "ui/radio_buttons.h"
#include "ui/scroll_bar.h"
#include "ui/scroller.h"
#include "ui/static_text.h"

namespace nvq::ui {
namespace {

using test::HeadlessApp;

// A dialog at (0, 0) of the desktop: a control at (x, y) of the dialog is on screen row y + 1.
struct DialogFixture : HeadlessApp {
  DialogFixture() : dialog({0, 0, 60, 16}, "Test") {}
  Command Run() { return app.ExecView(dialog); }
  Dialog dialog;
};

TEST(CheckBoxes, SpaceTogglesTheCurrentItemAndTheValueIsABitSet) {
  DialogFixture f;
  auto* boxes = f.dialog.Insert(std::make_unique<CheckBoxes>(
      Rect{3, 2, 28, 5}, std::vector<std::string>{"One", "Two", "Three"}));
  // Item 0 is the lowest bit, so 0b100 ticks "Three".
  boxes->SetValue(0b100);
  f.term.Then([&] {
    EXPECT_EQ(f.term.TextAt(3, 3, 9), " [ ] One ") << f.Screen();
    EXPECT_EQ(f.term.TextAt(3, 5, 11), " [X] Three ");
  });
  // From 0b100 the first Space gives 0b101, the one on "Three" 0b001 and the one on "Two" 0b011.
  f.term.Keys({"Space", "Down", "Down", "Space", "Up", "Space"});
  f.term.Then([&] {
    EXPECT_EQ(f.term.TextAt(3, 3, 5), " [X] ") << f.Screen();
    EXPECT_EQ(f.term.TextAt(3, 4, 5), " [X] ");
    EXPECT_EQ(f.term.TextAt(3, 5, 5), " [ ] ");
  });
  f.term.Key(kKeyEsc);
  f.Run();
  EXPECT_EQ(boxes->Value(), 0b011u);
}

TEST(RadioButtons, MovingChoosesAndAClickChoosesTheItemUnderTheMouse) {
  DialogFixture f;
  auto* radio = f.dialog.Insert(std::make_unique<RadioButtons>(
      Rect{4, 3, 15, 8}, std::vector<std::string>{"Space", "Odd", "Mark", "Even", "None"}));
  radio->SetValue(1);
  f.term.Then([&] { EXPECT_EQ(f.term.TextAt(4, 5, 9), " (\x07) Odd ") << f.Screen(); });
  f.term.Keys({"Down", "Down"});
  // Moving is enough to choose: two steps down from item 1 give 3, with no Space pressed.
  f.term.Then([&] { EXPECT_EQ(radio->Value(), 3); });
  f.term.Click({8, 8});  // "None": row 4 of the cluster, screen row 3 + 4 + 1
  f.term.Key(kKeyEsc);
  f.Run();
  EXPECT_EQ(radio->Value(), 4);
}

TEST(RadioButtons, MoreItemsThanRowsMakeColumns) {
  DialogFixture f;
  // The rectangle is two rows high, so "a" and "b" fill the first column and "c" opens a second.
  // The first is 7 cells wide, which puts "c" at column 2 + 7 = 9.
  auto* radio = f.dialog.Insert(
      std::make_unique<RadioButtons>(Rect{2, 2, 40, 4}, std::vector<std::string>{"a", "b", "c"}));
  f.term.Then([&] {
    EXPECT_EQ(f.term.TextAt(2, 3, 7), " (\x07) a ") << f.Screen();
    EXPECT_EQ(f.term.TextAt(9, 3, 7), " ( ) c ");
  });
  // Right moves over one column, that is by the two items of a column, from 0 to 2.
  f.term.Keys({"Right", "Esc"});
  f.Run();
  EXPECT_EQ(radio->Value(), 2);
}

TEST(InputLine, EditingKeys) {
  struct Case {
    std::string start;
    std::vector<std::string> keys;
    std::string typed;
    std::string expected;
  } cases[] = {
      {"old", {}, "new", "new"},  // focus selects all: typing replaces
      {"old", {"End"}, "er", "older"},
      {"old", {"Home"}, "b", "bold"},
      {"abc", {"End", "Backspace"}, "", "ab"},
      {"abc", {"Home", "Delete"}, "", "bc"},
      {"abc", {"Home", "Right", "Insert"}, "X", "aXc"},  // overwrite
      {"abc", {"Ctrl+Y"}, "z", "z"},
      {"", {}, "123456789", "12345"},  // at most five characters
      {"abcde", {"End"}, "f", "abcde"},
  };
  for (const Case& c : cases) {
    DialogFixture f;
    auto* line = f.dialog.Insert(std::make_unique<InputLine>(Rect{3, 2, 20, 3}, 5));
    line->SetText(c.start);
    // The keys come before the typed text: moving with Home or End gives up the selection, so what
    // is typed is then inserted instead of replacing the old text.
    for (const std::string& key : c.keys) f.term.Key(*KeyFromName(key));
    f.term.Type(c.typed);
    f.term.Key(kKeyEsc);
    f.Run();
    EXPECT_EQ(line->Text(), c.expected) << c.start << " + " << c.typed;
  }
}

TEST(InputLine, LongTextScrollsWithArrowsAtTheEnds) {
  DialogFixture f;
  auto* line = f.dialog.Insert(std::make_unique<InputLine>(Rect{3, 2, 13, 3}, 67));
  line->SetText("/home/player/captures/");
  f.term.Then([&] {
    // Of the ten cells the outer two are kept for the arrows. The cursor stands behind the last
    // character and needs a cell too, so seven characters, "ptures/", fit to the left of it.
    EXPECT_EQ(f.term.TextAt(3, 3, 10),
              "\x11"
              "ptures/  ")
        << f.Screen();
    EXPECT_EQ(*f.term.Cursor(), (Point{11, 3}));
  });
  f.term.Key(kKeyHome);
  // With the cursor at the start, eight characters fit between the margins, and the arrow moves to
  // the right end.
  f.term.Then([&] { EXPECT_EQ(f.term.TextAt(3, 3, 10), " /home/pl\x10") << f.Screen(); });
  f.term.Key(kKeyEsc);
  f.Run();
}

TEST(NumInputLine, ParsesWholeNumbers) {
  EXPECT_EQ(ParseWholeNumber("  26"), 26);
  EXPECT_EQ(ParseWholeNumber("-120"), -120);
  EXPECT_EQ(ParseWholeNumber("2147483647"), 2147483647);
  // Written as a difference because 2147483648 does not fit an int, so its negative would have a
  // wider type.
  EXPECT_EQ(ParseWholeNumber("-2147483648"), -2147483647 - 1);
  EXPECT_EQ(ParseWholeNumber("2147483648"), std::nullopt);
  EXPECT_EQ(ParseWholeNumber(""), std::nullopt);
  EXPECT_EQ(ParseWholeNumber("-"), std::nullopt);
  EXPECT_EQ(ParseWholeNumber("1 2"), std::nullopt);
}

TEST(NumInputLine, RefusesOkOutsideItsRangeAndNamesTheRange) {
  DialogFixture f;
  auto* line = f.dialog.Insert(std::make_unique<NumInputLine>(Rect{3, 2, 10, 3}, 5, 1, 1000));
  f.dialog.Insert(std::make_unique<Button>(Rect{3, 5, 13, 7}, "~O~k", cmOK, Button::kDefault));
  line->SetValue(5);
  // The button was inserted last, so the line is given the focus explicitly. That also selects the
  // 5, which the typed number then replaces.
  line->Select();
  f.term.Type("1001");
  // Enter presses the default button although the line has the focus; the number is checked before
  // the dialog may close.
  f.term.Key(kKeyEnter);
  f.term.Then(
      [&] { EXPECT_TRUE(f.term.Contains("Enter a number from 1 to 1000.")) << f.Screen(); });
  f.term.Key(kKeyEnter);  // closes the message
  f.term.Then([&] {
    EXPECT_FALSE(f.term.Contains("Enter a number")) << f.Screen();
    EXPECT_TRUE(f.term.Contains(" Test ")) << "the dialog stays open";
    EXPECT_TRUE(line->IsFocused());
  });
  f.term.Type("1000");  // the refused text is still selected, so this replaces it
  f.term.Key(kKeyEnter);
  EXPECT_EQ(f.Run(), cmOK);
  // The upper limit itself is accepted, while 1001 was refused.
  EXPECT_EQ(line->Value(), 1000);
}

TEST(NumInputLine, TakesOnlyNumberCharactersAndCancelIgnoresTheRange) {
  DialogFixture f;
  auto* line = f.dialog.Insert(std::make_unique<NumInputLine>(Rect{3, 2, 10, 3}, 5, 1, 20));
  // The letters are dropped and 25 remains. It lies outside 1 to 20, yet Esc closes the dialog
  // without a message.
  f.term.Type("x2y5");
  f.term.Key(kKeyEsc);
  EXPECT_EQ(f.Run(), cmCancel);
  EXPECT_EQ(line->Text(), "25");
}

TEST(Label, HotLetterAndClickFocusTheLinkedControl) {
  DialogFixture f;
  auto* first = f.dialog.Insert(std::make_unique<InputLine>(Rect{12, 2, 30, 3}, 10));
  auto* second = f.dialog.Insert(std::make_unique<InputLine>(Rect{12, 4, 30, 5}, 10));
  f.dialog.Insert(std::make_unique<Label>(Rect{2, 2, 11, 3}, "~F~irst", first));
  f.dialog.Insert(std::make_unique<Label>(Rect{2, 4, 11, 5}, "~S~econd", second));
  first->Select();
  f.term.Then([&] {
    EXPECT_EQ(f.term.TextAt(2, 3, 7), " First ") << f.Screen();
    // The label's text starts one cell in, so column 3 is the marked letter F and column 4 an
    // ordinary one.
    EXPECT_EQ(f.term.AttrAt(3, 3), f.dialog.GetPalette().labelShortcut);
    EXPECT_EQ(f.term.AttrAt(4, 3), f.dialog.GetPalette().labelSelected)
        << "lit: its line has the focus";
    EXPECT_EQ(f.term.AttrAt(4, 5), f.dialog.GetPalette().labelNormal);
  });
  f.term.Key(AltKey('s'));
  f.term.Then([&] { EXPECT_TRUE(second->IsFocused()); });
  f.term.Click({4, 3});
  f.term.Then([&] { EXPECT_TRUE(first->IsFocused()); });
  f.term.Key(kKeyEsc);
  f.Run();
}

TEST(Button, DrawsFaceAndShadowAndPostsItsCommandOnClickOrHotKey) {
  for (int way = 0; way < 3; ++way) {
    DialogFixture f;
    f.dialog.Insert(std::make_unique<Button>(Rect{32, 12, 42, 14}, "~O~k", cmOK, Button::kDefault));
    auto* other = f.dialog.Insert(std::make_unique<InputLine>(Rect{3, 2, 10, 3}, 5));
    // With the focus on the input line, Alt+O and Enter must reach the button by its hot letter
    // and its role as default, not by its own focus.
    other->Select();
    f.term.Then([&] {
      EXPECT_EQ(f.term.TextAt(32, 13, 10), "    Ok   \xDC") << f.Screen();
      EXPECT_EQ(f.term.TextAt(32, 14, 10), " \xDF\xDF\xDF\xDF\xDF\xDF\xDF\xDF\xDF");
      // Column 36 is the O of "Ok". Its foreground, the low four bits, comes from the shortcut
      // colour and its background, the high four, from the default button's colour.
      EXPECT_EQ(f.term.AttrAt(36, 13), (f.dialog.GetPalette().buttonShortcut & 0x0F) |
                                           (f.dialog.GetPalette().buttonDefault & 0xF0));
    });
    if (way == 0) f.term.Click({35, 13});
    if (way == 1) f.term.Key(AltKey('o'));
    if (way == 2) f.term.Key(kKeyEnter);
    EXPECT_EQ(f.Run(), cmOK) << way;
  }
}

TEST(Button, ReleasingOutsideDoesNotPress) {
  DialogFixture f;
  f.dialog.Insert(std::make_unique<Button>(Rect{32, 12, 42, 14}, "~O~k", cmOK));
  // The press alone must not post cmOK. No closing key is queued, and when the input runs out the
  // dialog ends with cmCancel.
  f.term.Press({35, 13}).MoveMouse({20, 5}).Release({20, 5});
  EXPECT_EQ(f.Run(), cmCancel);
}

// Rows that show their line number, from the scroll position on.
class NumberedRows : public Scroller {
 public:
  using Scroller::Scroller;
  void Draw(Canvas& canvas) override {
    for (int y = 0; y < Height(); ++y) {
      // Delta and y count from 0, so 1 is added: at Delta 2 the top row reads "row 3".
      canvas.Text(0, y, "row " + std::to_string(Delta().y + y + 1), GetPalette().scrollerNormal);
    }
  }
};

TEST(Scroller, TheWindowsScrollBarMovesItByKeyboardMouseAndWheel) {
  HeadlessApp h;
  auto* window = h.app.GetDesktop().Insert(std::make_unique<Dialog>(Rect{0, 0, 30, 12}, "List"));
  ScrollBar* bar = window->StandardScrollBar(true);
  auto* rows = window->Insert(std::make_unique<NumberedRows>(Rect{1, 1, 29, 11}, nullptr, bar));
  rows->SetLimit(28, 100);
  // The scroller is 10 rows high, so 100 lines leave 90 positions to scroll.
  EXPECT_EQ(bar->Max(), 90);
  h.term.Then([&] { EXPECT_EQ(h.term.TextAt(1, 2, 5), "row 1") << h.Screen(); });
  h.term.Keys({"Down", "Down"});
  h.term.Then([&] { EXPECT_EQ(h.term.TextAt(1, 2, 5), "row 3") << h.Screen(); });
  h.term.Key(kKeyPageDown);
  // A page is one row less than the height: 2 + 9 = 11.
  h.term.Then([&] { EXPECT_EQ(rows->Delta().y, 11); });
  h.term.Key(kKeyCtrlPageDown);
  h.term.Then([&] {
    EXPECT_EQ(h.term.TextAt(1, 11, 7), "row 100") << h.Screen();
    // The bar takes screen rows 2 to 11 with an arrow at each end, so row 10 is the lowest place
    // for the thumb. The cast is needed because a signed char would hold 0xFE as a negative
    // number.
    EXPECT_EQ(static_cast<unsigned char>(h.term.Row(10)[29]), 0xFE) << "thumb at the bottom";
  });
  h.term.Click({29, 2});  // the up arrow
  h.term.Then([&] { EXPECT_EQ(rows->Delta().y, 89); });
  h.term.Wheel({10, 5}, -1);
  // One notch of the wheel moves three rows, from 89 to 86, with the mouse over the rows and not
  // on the bar.
  h.term.Then([&] { EXPECT_EQ(rows->Delta().y, 86); });
  h.app.Run();
}

TEST(StaticText, CentresAMarkedText) {
  DialogFixture f;
  // The literal is split because B is a hexadecimal digit: written in one piece it would be read
  // as \x3B followed by "uy".
  f.dialog.Insert(std::make_unique<StaticText>(Rect{15, 2, 26, 3},
                                               "\x03"
                                               "Buy"));
  // The marker is not drawn, which leaves 11 - 3 = 8 blanks, four on each side.
  f.term.Then([&] { EXPECT_EQ(f.term.TextAt(15, 3, 11), "    Buy    ") << f.Screen(); });
  f.term.Key(kKeyEsc);
  f.Run();
}

}  // namespace
}  // namespace nvq::ui
