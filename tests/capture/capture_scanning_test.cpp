/*
 * Pins down how single pieces of captured text turn into sector, port and warp values: which bytes
 * a line may hold, how a course text becomes one-way warps, and how the lines of a CIM report are
 * checked and split into fields. Most tests run a table of texts with their expected outcome. The
 * universe handed in sets the highest sector number a text may name, so its size is part of the
 * expectation. Course cases write to that universe and get a fresh one each, while the line cases
 * look at the fields alone and share one.
 */
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "capture/capture_scanning.h"
#include "capture/capture_test_support.h"

namespace nvq {
namespace {

using test::Universe;
using test::Warps;
using test::WarpsOf;

TEST(IsCaptureLine, AcceptsExactlyTheGamesPrintableCharacters) {
  const std::string accepted =
      " !\"#%'()*+,-./0123456789:;<=>?ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"
      "\x81\x84\x8E\x94\x99\x9A\xE1";
  // The counter is an int because an 8-bit char could never reach 256 and the loop would not end.
  for (int c = 0; c < 256; ++c) {
    // The prefix holds accepted characters alone, so a refusal can only come from the byte at the
    // end. Byte 0 really gets into the line, as the count constructor does not stop at it.
    const std::string line = "Sector  : 1 in A" + std::string(1, static_cast<char>(c));
    const bool expected = accepted.find(static_cast<char>(c)) != std::string::npos;
    EXPECT_EQ(IsCaptureLine(line), expected) << "byte 0x" << std::hex << c;
  }
  EXPECT_TRUE(IsCaptureLine(""));
  EXPECT_FALSE(IsCaptureLine("\x1b[32mSector  : 1"));
}

CourseText Course(std::string_view text) {
  CourseText course;
  course.Append(text);
  return course;
}

// Only the sectors listed in expected are compared, so a text that must store nothing needs an
// entry such as {1, none} to test anything.
struct CourseCase {
  const char* text;
  std::vector<std::pair<int, Warps>> expected;  // sectors 1, 2, 3, 120 otherwise stay empty
};

TEST(EvaluateCoursePath, StoresEachStepAsAOneWayWarp) {
  const Warps none{};
  // One fault in the text refuses the whole course: "1 > 2." names a good step first, yet sector 1
  // stays empty. In "6 > (10) > 0007 > 7" sector 6 gets 10 and sector 10 gets 7, the zeros
  // dropped. The very long number must count as too large and not wrap round into the valid range.
  const std::vector<CourseCase> cases = {
      {"1 > 2 > 3", {{1, {2}}, {2, {3}}, {3, none}}},
      {"1>2>3", {{1, {2}}, {2, {3}}}},
      {"(120) > 34", {{120, {34}}}},
      {"120 > (34)", {{120, {34}}}},
      {"1 > 2 ", {{1, {2}}}},
      {"1 2 > 3", {{12, {3}}, {1, none}}},  // blanks do not end a number
      {"1 > 2 > ", {{1, none}}},            // the blank at the end completes an empty number
      {"1 > 2 >", {{1, {2}}, {2, none}}},   // the ">" at the end completes the 2
      {"1 > 2>", {{1, {2}}, {2, none}}},
      {"1 >> 2", {{1, none}}},
      {"> 1 > 2", {{1, none}}},
      {"1 > a", {{1, none}}},
      {"1 > 2.", {{1, none}}},
      {"0 > 1", {{1, none}}},
      {"1 > 1001", {{1, none}}},
      {"1 > 99999999999999999999", {{1, none}}},
      {"", {{1, none}}},
      {"7", {{7, none}}},
      {"6 > (10) > 0007 > 7", {{6, {10}}, {10, {7}}, {7, none}}},  // a step to itself is no warp
      {"7 > 7 > 8", {{7, {8}}}},
  };
  for (const CourseCase& c : cases) {
    // A fresh universe for each case keeps the warps of an earlier course from meeting the
    // expectation of a later one.
    Universe u(1000, 1000);
    EvaluateCoursePath(Course(c.text), u.store());
    for (const auto& [sector, warps] : c.expected) {
      EXPECT_EQ(WarpsOf(u, sector), warps) << "course \"" << c.text << "\", sector " << sector;
    }
  }
}

TEST(EvaluateCoursePath, LeavesExploredAndFullSectorsAndKnownStepsAlone) {
  Universe u(1000, 1000);
  u.Warps(2, {9}, true);
  u.Warps(5, {11, 12, 13, 14, 15, 16}, false);
  u.Warps(6, {8, 7}, false);
  EvaluateCoursePath(Course("1 > 2 > 3 > 4 > 5 > 6 > 7"), u.store());
  EXPECT_EQ(WarpsOf(u, 1), (Warps{2}));
  EXPECT_EQ(WarpsOf(u, 2), (Warps{9})) << "explored: its warps are known first-hand";
  EXPECT_EQ(WarpsOf(u, 3), (Warps{4}));
  EXPECT_EQ(WarpsOf(u, 5), (Warps{11, 12, 13, 14, 15, 16})) << "no free slot";
  EXPECT_EQ(WarpsOf(u, 6), (Warps{8, 7})) << "the step is already there";
  // Storing a step leaves its sector unexplored. Were it marked, the next course would pass it
  // over, as happens to sector 2 here.
  EXPECT_EQ(u.Sector(1).Explored, 0);

  const std::string before = EncodeDatabase(u.store());
  EvaluateCoursePath(Course("1 > 2 > 3 > 4 > 5 > 6 > 7"), u.store());
  EXPECT_EQ(EncodeDatabase(u.store()), before) << "the same course again changes nothing";
}

TEST(EvaluateCoursePath, RefusesMoreThan300NumbersAndAnOverflowedText) {
  std::string longest = "1";
  // The numbers 1 to 300 take 792 digits and 299 separators, 1091 characters in all and well under
  // the 2000 a course text holds. The limit met below is therefore the one on numbers, not on
  // length.
  for (int s = 2; s <= 300; ++s) longest += ">" + std::to_string(s);
  Universe fits(1000, 1000);
  EvaluateCoursePath(Course(longest), fits.store());
  EXPECT_EQ(WarpsOf(fits, 299), (Warps{300}));

  Universe tooMany(1000, 1000);
  EvaluateCoursePath(Course(longest + ">301"), tooMany.store());
  // Sector 1 belongs to the first step, so an empty one shows that the number too many refuses the
  // whole course and not just its tail.
  EXPECT_EQ(WarpsOf(tooMany, 1), Warps{});

  CourseText overflowed = Course("1 > 2");
  // An append that does not fit adds nothing, so the text kept is still the valid course "1 > 2".
  // Only the flag can make the evaluation refuse it.
  overflowed.Append(std::string(kCourseTextCells, ' '));
  EXPECT_TRUE(overflowed.Overflow);
  EXPECT_EQ(overflowed.Length, 5);
  Universe u(1000, 1000);
  EvaluateCoursePath(overflowed, u.store());
  EXPECT_EQ(WarpsOf(u, 1), Warps{});
}

TEST(CourseText, HoldsUpTo2000Characters) {
  CourseText course;
  course.Append(std::string(1999, '1'));
  course.Append(">");
  EXPECT_FALSE(course.Overflow);
  EXPECT_EQ(course.Length, 2000);
  course.Append("2");
  EXPECT_TRUE(course.Overflow);
  // Clear has to lower the flag along with dropping the text, or a reused object would stay
  // refused.
  course.Clear();
  EXPECT_FALSE(course.Overflow);
  EXPECT_EQ(course.View(), "");
}

TEST(IsCimSectorLine, ChecksRangesGapsAndSeparators) {
  Universe u(1000, 1000);
  // The sector stands in columns 1 to 4 and warp n in columns 5n+1 to 5n+4, so warp 6 ends at
  // column 34 and the gaps are columns 5, 10 and so on to 30. Warps must fill the slots without a
  // hole. A sector that names itself passes here, unlike a step of a course.
  const std::vector<std::pair<const char*, bool>> cases = {
      {"   1    2    3    4    5    6    7", true},
      {"   1    2    3", true},  // ends after warp 2
      {"   1", true},
      {"1000 1000", true},
      {"   1    2    3    4    5    6    7 trailing text", true},  // beyond column 34
      {"   0    2", false},
      {"1001    2", false},
      {"   1 1001", false},
      {"   1   -1", false},
      {"   1    2         4", false},  // warp 3 empty, warp 4 present
      {"   1    2    0    4", false},
      {"   1x   2", false},  // column 5
      {"   1    2x   3", false},
      {"   1    2    3    4    5    6x   7", false},  // column 30
      {"   1    2    3    4    5    6    ", true},
      {"", false},
      {"hello", false},
  };
  for (const auto& [line, valid] : cases) {
    EXPECT_EQ(IsCimSectorLine(line, u.store()), valid) << '"' << line << '"';
  }
}

TEST(IsCimPortLine, ChecksAmountsPercentsAndPercentSigns) {
  Universe u(1000, 1000);
  // Each product takes twelve columns: the first amount is in 6 to 11, its percent in 13 to 15 and
  // the sign in 16, the next two signs in 28 and 40. Amounts run from -9999 to 9999 and percents
  // from 0 to 100.
  const std::vector<std::pair<const char*, bool>> cases = {
      {"   1 - 2430 100%   1910  86% - 1260  61%", true},
      {"   1  -9999   0%   9999 100%      0   0%", true},
      {"   1 -10000  50%   1000  50%   1000  50%", false},
      {"   1  10000  50%   1000  50%   1000  50%", false},
      {"   1   1000 101%   1000  50%   1000  50%", false},
      {"   1   1000  -1%   1000  50%   1000  50%", false},
      {"   1   1000  50#   1000  50%   1000  50%", false},  // column 16
      {"   1   1000  50%   1000  50    1000  50%", false},  // column 28
      {"   1   1000  50%   1000  50%   1000  50", false},   // column 40 missing
      {"   0   1000  50%   1000  50%   1000  50%", false},
      {"1001   1000  50%   1000  50%   1000  50%", false},
      {"   1x  1000  50%x  1000  50%x  1000  50%x", true},  // unexamined columns
  };
  for (const auto& [line, valid] : cases) {
    EXPECT_EQ(IsCimPortLine(line, u.store()), valid) << '"' << line << '"';
  }
}

// Wider sector numbers than the columns hold: the fields apart by blanks.
TEST(IsCimSectorLine, ReadsALineWithAFiveDigitNumberFieldByField) {
  Universe u(30000, 30000);
  struct Case {
    const char* line;
    bool valid;
    int sector;
    std::array<int, kWarpSlots> warps;
  };
  // Fields that are not plain numbers read as -1, and slots left out of a row are expected to be
  // 0. In "  17  2106" no number has five digits, so warp 1 is columns 6 to 9, which hold 210; the
  // 6 in column 10 is left out.
  const Case cases[] = {
      {"13457 13458 21068   17", true, 13457, {13458, 21068, 17}},
      {"  17 21068 13457", true, 17, {21068, 13457}},
      {"30000 1 2 3 4 5 6", true, 30000, {1, 2, 3, 4, 5, 6}},
      {"12345", true, 12345, {}},
      {"12345    ", true, 12345, {}},
      {"30001    1", false, 30001, {1}},
      {"12345 30001", false, 12345, {30001}},
      {"12345 1 2 3 4 5 6 7", false, 12345, {1, 2, 3, 4, 5, 6}},  // a seventh warp
      {"12345 0 2", false, 12345, {0, 2}},
      {"12345 -2", false, 12345, {-1}},
      {"12345 2x", false, 12345, {-1}},
      {"123456789 2", false, -1, {2}},
      // Four digits at most: the columns as ever, even where they cut a misplaced field.
      {"  17  2106", true, 17, {210}},
      {"  17 2106 1345", true, 17, {2106, 1345}},
  };
  for (const Case& c : cases) {
    CimSectorFields fields;
    // The fields are compared for refused lines too: the reader fills in what it could read, so a
    // caller must look at the result before using them.
    EXPECT_EQ(ReadCimSectorLine(c.line, u.store(), fields), c.valid) << '"' << c.line << '"';
    EXPECT_EQ(fields.sector, c.sector) << '"' << c.line << '"';
    EXPECT_EQ(fields.warps, c.warps) << '"' << c.line << '"';
  }
  // A 5000-sector universe reads the same line and finds the sector beyond it.
  Universe small(5000, 2000);
  EXPECT_FALSE(IsCimSectorLine("12345", small.store()));
}

TEST(IsCimPortLine, ReadsALineWithAFiveDigitSectorFieldByField) {
  Universe u(30000, 30000);
  struct Case {
    const char* line;
    bool valid;
    std::array<int, 3> amount;
    std::array<int, 3> percent;
  };
  // The "-" and the digits after a blank form one amount, so "- 2430" does not shift the later
  // fields. A missing amount reads as -1, which is also a possible amount; only the result tells
  // them apart.
  const Case cases[] = {
      {"13457 - 2430 100%   1910  86% - 1260  61%", true, {-2430, 1910, -1260}, {100, 86, 61}},
      {"21068 -9999 0% 9999 100% 0 0%", true, {-9999, 9999, 0}, {0, 100, 0}},
      {"21068 -10000 0% 9999 100% 0 0%", false, {-10000, 9999, 0}, {0, 100, 0}},
      {"21068 1 101% 2 0% 3 0%", false, {1, 2, 3}, {101, 0, 0}},
      {"21068 1 50 2 0% 3 0%", false, {1, 2, 3}, {50, 0, 0}},
      {"21068 1 50% 2 0%", false, {1, 2, -1}, {50, 0, -1}},
      {"21068 1 50% 2 0% 3 0% 4", false, {1, 2, 3}, {50, 0, 0}},
      {"30001 1 50% 2 0% 3 0%", false, {1, 2, 3}, {50, 0, 0}},
  };
  for (const Case& c : cases) {
    CimPortFields fields;
    EXPECT_EQ(ReadCimPortLine(c.line, u.store(), fields), c.valid) << '"' << c.line << '"';
    EXPECT_EQ(fields.amount, c.amount) << '"' << c.line << '"';
    EXPECT_EQ(fields.percent, c.percent) << '"' << c.line << '"';
  }
  // Only the sector number decides: a wide amount stays in its columns.
  CimPortFields fields;
  EXPECT_FALSE(ReadCimPortLine("   1  10000  50%   1000  50%   1000  50%", u.store(), fields));
  EXPECT_EQ(fields.amount[0], 10000);
  EXPECT_EQ(fields.sector, 1);
}

TEST(FieldToInt, GivesWhatTextToIntGives) {
  const std::string alphabet = " -09x";
  std::string field;
  // Every field of up to six characters over a few telling characters.
  for (int length = 0; length <= 6; ++length) {
    int combinations = 1;
    for (int i = 0; i < length; ++i) combinations *= static_cast<int>(alphabet.size());
    // The digits of k to base 5 choose the characters: for length 2, k = 7 gives 2 and then 1, the
    // field "0-". Over all lengths that makes 19531 fields.
    for (int k = 0; k < combinations; ++k) {
      field.clear();
      for (int i = 0, rest = k; i < length; ++i, rest /= static_cast<int>(alphabet.size())) {
        field += alphabet[static_cast<std::size_t>(rest) % alphabet.size()];
      }
      ASSERT_EQ(FieldToInt(field), TextToInt(field)) << '"' << field << '"';
    }
  }
  // Fixed values, since the comparison alone would also hold if both functions were wrong in the
  // same way.
  EXPECT_EQ(FieldToInt("  26"), 26);
  EXPECT_EQ(FieldToInt("- 2910"), -2910);
  for (const char* wide : {"32767", "32768", " 21068", "00000", "-32768"}) {
    EXPECT_EQ(FieldToInt(wide), TextToInt(wide)) << '"' << wide << '"';
  }
}

TEST(Columns, GivesWhatTheLineHolds) {
  // Columns count from 1 and include both ends. A range is cut at the end of the line and is empty
  // beyond it.
  EXPECT_EQ(Columns("abcdef", 2, 4), "bcd");
  EXPECT_EQ(Columns("abcdef", 5, 9), "ef");
  EXPECT_EQ(Columns("abcdef", 7, 9), "");
  EXPECT_EQ(Columns("", 1, 1), "");
}

}  // namespace
}  // namespace nvq
