/*
 * Checks text helpers that need no running application: code page conversion, key names,
 * hot-letter markup and line layout. They take their input and return a value, except that HotText
 * also draws into a cell buffer, which the test then reads.
 */
#include <gtest/gtest.h>

#include "ui/canvas.h"
#include "ui/cp437.h"
#include "ui/keys.h"
#include "ui/static_text.h"

namespace nvq::ui {
namespace {

TEST(Cp437, ConvertsTheProgramsSpecialCharacters) {
  struct Case {
    std::string cp437;
    std::string utf8;
    char ascii;
  } cases[] = {
      {"\xF0", "≡", '='}, {"\xE1", "ß", 'B'}, {"\xC9", "╔", '+'}, {"\xCD", "═", '-'},
      {"\xBA", "║", '|'}, {"\xC4", "─", '-'}, {"\xB3", "│", '|'}, {"\xDA", "┌", '+'},
      {"\xB0", "░", ' '}, {"\xFE", "■", '*'}, {"\x19", "↓", 'v'}, {"\x10", "►", '>'},
      {"A", "A", 'A'},    {"\x81", "ü", 'u'},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Cp437ToUtf8(c.cp437), c.utf8) << c.utf8;
    EXPECT_EQ(Utf8ToCp437(c.utf8), c.cp437) << c.utf8;
    EXPECT_EQ(Cp437ToAscii(static_cast<std::uint8_t>(c.cp437[0])), c.ascii) << c.utf8;
  }
  EXPECT_EQ(Cp437ToUtf8("| NVQ Version 0.93\xE1 -"), "| NVQ Version 0.93ß -");
  // A character with no place in the code page becomes a question mark.
  EXPECT_EQ(Utf8ToCp437("€"), "?");
  EXPECT_EQ(Utf8ToCp437("\xC3"), "?");  // a sequence cut short
}

TEST(Keys, NamesRoundTrip) {
  struct Case {
    std::string name;
    Key key;
  } cases[] = {
      {"Enter", kKeyEnter},
      {"Esc", kKeyEsc},
      {"Shift+Tab", kKeyShiftTab},
      {"F1", FunctionKey(1)},
      {"F10", FunctionKey(10)},
      {"F12", FunctionKey(12)},
      {"Alt+X", AltKey('x')},
      {"Alt+Space", AltKey(' ')},
      {"Alt+F3", AltFunctionKey(3)},
      {"Ctrl+F5", CtrlFunctionKey(5)},
      {"Ctrl+Y", CtrlKey('y')},
      {"a", 'a'},
      {"Space", ' '},
      {"PageDown", kKeyPageDown},
  };
  for (const Case& c : cases) {
    ASSERT_EQ(KeyFromName(c.name), c.key) << c.name;
    // Compares keys, not names, so KeyName is free to spell a key differently from the table.
    EXPECT_EQ(KeyFromName(KeyName(c.key)), c.key) << c.name;
  }
  EXPECT_EQ(KeyFromName("F13"), std::nullopt);
  EXPECT_EQ(KeyFromName("Alt+%"), std::nullopt);
  EXPECT_EQ(KeyFromName("Bogus"), std::nullopt);
  EXPECT_EQ(AltKeyOfLetter('O'), AltKey('o'));
  // 0 means that no Alt key belongs to this character.
  EXPECT_EQ(AltKeyOfLetter(0xF0), 0u);
}

TEST(HotText, TildesMarkTheHotLetter) {
  EXPECT_EQ(HotLetter("~O~pen..."), 'O');
  // The result is upper case even where the text has a small letter; without tildes it is 0.
  EXPECT_EQ(HotLetter("E~x~it"), 'X');
  EXPECT_EQ(HotLetter("Heap"), 0);
  EXPECT_EQ(HotLetter("~\xF0~"), 0xF0);
  // 8 + 1 + 3 columns: the tildes take none.
  EXPECT_EQ(HotTextWidth("Evaluate ~C~IM"), 12);
  EXPECT_EQ(PlainText("Mo~d~em"), "Modem");

  CellBuffer buffer(10, 1);
  Canvas canvas(buffer);
  // Returns the columns drawn, 4 without the tildes. The first colour is for plain text, the
  // second for the hot letter.
  EXPECT_EQ(canvas.HotText(0, 0, "~F~ile", 0x70, 0x74), 4);
  EXPECT_EQ(buffer.RowText(0).substr(0, 4), "File");
  EXPECT_EQ(buffer.At(0, 0).attr, 0x74);
  EXPECT_EQ(buffer.At(1, 0).attr, 0x70);
}

TEST(StaticTextLayout, WrapsAtBlanksAndCentresMarkedLines) {
  using Rows = std::vector<std::pair<std::string, bool>>;
  // The text is exactly 22 long, so it fits and its closing blank stays.
  EXPECT_EQ(StaticText::Layout("Start Sector        : ", 22),
            (Rows{{"Start Sector        : ", false}}));
  EXPECT_EQ(StaticText::Layout("\x03Opening database...", 30),
            (Rows{{"Opening database...", true}}));
  // The first two words take 7 of the 8 columns and the third does not fit; the blank at the break
  // is dropped.
  EXPECT_EQ(StaticText::Layout("one two three", 8), (Rows{{"one two", false}, {"three", false}}));
  // The literal is split because \x03b would be read as a single hex escape.
  EXPECT_EQ(StaticText::Layout("a\n\x03"
                               "b",
                               5),
            (Rows{{"a", false}, {"b", true}}));
  // With no blank to break at, the word is cut after 4 characters at a time.
  EXPECT_EQ(StaticText::Layout("abcdefghij", 4),
            (Rows{{"abcd", false}, {"efgh", false}, {"ij", false}}));
}

}  // namespace
}  // namespace nvq::ui
