/*
 * Pins down how text becomes a number and how numbers, blanks and port classes become text.
 */
#include "universe/text_helpers.h"

#include <gtest/gtest.h>

namespace nvq {
namespace {

// Spaces around the number and after the minus sign are allowed. Any other stray character, or a
// value outside -32768 to 32767, gives 0, so a caller cannot tell bad input from a real zero.
TEST(TextToInt, SettledCases) {
  struct Case {
    const char* text;
    int value;
  } cases[] = {
      {"  26", 26},  {"-120", -120}, {"", 0},          {"- 2910", -2910},
      {"12ab", 0},   {"32768", 0},   {"32767", 32767}, {"-32768", -32768},
      {"-32769", 0}, {"   ", 0},     {"-", 0},         {" 7 ", 7},
      {"1 2", 0},    {"+5", 0},      {"0042", 42},     {"--1", 0},
      {"(12)", 0},
  };
  for (const Case& c : cases) EXPECT_EQ(TextToInt(c.text), c.value) << '"' << c.text << '"';
}

TEST(TextHelpers, Formatting) {
  EXPECT_EQ(IntToText(42, 5), "   42");
  EXPECT_EQ(IntToText(-1500, 5), "-1500");
  EXPECT_EQ(IntToText(123456, 4), "123456");  // wider numbers are not cut
  EXPECT_EQ(IntToTextBare(-7), "-7");
  EXPECT_EQ(SpaceString(3), "   ");
  EXPECT_EQ(SpaceString(-1), "");
  EXPECT_EQ(AbsInt(-2500), 2500);
  const char* classes[] = {"BBS", "BSB", "SBB", "SSB", "SBS", "BSS", "SSS", "BBB"};
  // Classes count from 1, so class 3 is classes[2], "SBB".
  for (int c = 1; c <= 8; ++c) EXPECT_EQ(PortClassText(c), classes[c - 1]);
  EXPECT_EQ(PortClassText(0), "???");
  EXPECT_EQ(PortClassText(11), "???");
}

}  // namespace
}  // namespace nvq
