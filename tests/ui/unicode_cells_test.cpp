/*
 * Writes cells that hold a Unicode code point and a bright background, and checks what survives.
 * The first test works on a bare buffer; the second goes through a view, the desktop and a flush,
 * then reads the result from the headless terminal.
 */
#include <gtest/gtest.h>

#include "support/headless_app.h"
#include "ui/canvas.h"
#include "ui/view.h"

namespace nvq::ui {
namespace {

using test::HeadlessApp;

constexpr char32_t kBrailleDots = 0x28FF;

TEST(UnicodeCells, ACellCarriesItsCodePointAndBrightBackgroundUntilOverwritten) {
  CellBuffer buffer(4, 1);
  Canvas canvas(buffer);
  const Cell dots{'.', MakeAttr(Colour::kBlue, Colour::kLightGray), true, kBrailleDots};
  canvas.Put(0, 0, dots);
  canvas.Put(1, 0, dots);
  canvas.Put(2, 0, dots);
  EXPECT_EQ(buffer.At(0, 0), dots);

  canvas.Put(1, 0, 'A', 0x07);
  EXPECT_EQ(buffer.At(1, 0), (Cell{'A', 0x07}))
      << "a character written over it drops the code point and the bright background";

  canvas.Paint(2, 0, 0x08);
  EXPECT_EQ(buffer.At(2, 0).codePoint, kBrailleDots) << "painting keeps the character";
  EXPECT_EQ(buffer.At(2, 0).attr, 0x08);
  EXPECT_FALSE(buffer.At(2, 0).brightBackground) << "but sets the whole background";
}

// Draws one braille cell on a bright background and one ordinary cell.
class UnicodeView : public View {
 public:
  using View::View;
  void Draw(Canvas& canvas) override {
    canvas.Fill(' ', 0x07);
    canvas.Put(0, 0, Cell{'.', MakeAttr(Colour::kWhite, Colour::kLightGray), true, kBrailleDots});
    // This cell gets no code point, so the screen has to translate the byte 0xC4 itself.
    canvas.Put(1, 0, 0xC4, 0x1E);
  }
};

TEST(UnicodeCells, TheHeadlessScreenReportsCodePointsBackgroundsAndBeeps) {
  HeadlessApp h;
  // The desktop only borrows the view, which is declared after the app and so is destroyed first,
  // while the desktop still exists.
  UnicodeView view({0, 0, 2, 1});
  h.app.GetDesktop().InsertView(view);
  h.app.Flush();
  // The desktop starts on row 1.
  EXPECT_EQ(h.term.CodePointAt(0, 1), kBrailleDots);
  EXPECT_EQ(h.term.CodePointAt(1, 1), U'\u2500') << "code page 437 cells as Unicode";
  // Light gray is colour 7 and the bright flag adds 8.
  EXPECT_EQ(h.term.BackgroundAt(0, 1), 15);
  EXPECT_EQ(h.term.BackgroundAt(1, 1), 1);
  EXPECT_EQ(h.term.TextAt(0, 1, 2), ".\xC4") << "the stand-in for code page 437 screens";
  // Both characters take three bytes in UTF-8, hence six.
  EXPECT_EQ(h.term.RowUtf8(1).substr(0, 6), "\u28FF\u2500");

  EXPECT_EQ(h.term.BeepCount(), 0);
  h.app.GetTerminal().Beep();
  h.app.GetTerminal().Beep();
  EXPECT_EQ(h.term.BeepCount(), 2);
}

}  // namespace
}  // namespace nvq::ui
