/*
 * Checks the fixed-width text line for a pair of ports, from composing it to reading it back. The
 * first tests hand two port records and a pair entry straight to ComposePairLine and compare
 * characters. The later ones put ports into a Universe, let BuildPairLines fill the numbered text
 * line store, and read from there, so building has to come before reading.
 */
#include "trade/pair_lines.h"

#include <gtest/gtest.h>

#include "support/universe_fixture.h"
#include "trade/pairs_window_layout.h"

namespace nvq {
namespace {

using test::Universe;

// Percentages default to 50, so a line gets no star unless a test asks for full ports.
PortRecord Port(int fuel, int organics, int equipment, int percentFuel = 50,
                int percentOrganics = 50, int percentEquipment = 50) {
  PortRecord port;
  port.Class = 1;
  port.Amount[0] = static_cast<std::int16_t>(fuel);
  port.Amount[1] = static_cast<std::int16_t>(organics);
  port.Amount[2] = static_cast<std::int16_t>(equipment);
  port.Percent[0] = static_cast<std::uint8_t>(percentFuel);
  port.Percent[1] = static_cast<std::uint8_t>(percentOrganics);
  port.Percent[2] = static_cast<std::uint8_t>(percentEquipment);
  return port;
}

PairEntry Entry(int a, int b, int distance) {
  return PairEntry{static_cast<std::uint16_t>(a), static_cast<std::uint16_t>(b),
                   static_cast<std::uint8_t>(distance)};
}

TEST(PairLines, Columns) {
  const PortRecord first = Port(-1500, 320, -2900);
  const PortRecord second = Port(1200, -80, 3000);
  struct Case {
    PairEntry entry;
    bool sorted;
    std::string expected;
  };
  // Counted from 0, the first port takes 0-18, the sectors 19-33, the second port 34-52 and the
  // star 53, here blank. The distance gets 54-59.
  const std::string body = "(-1500/  320/-2900)   123 - 4567  ( 1200/  -80/ 3000) ";
  const Case cases[] = {
      {Entry(123, 4567, 7), true, body + "  [ 7]"},
      {Entry(123, 4567, 0), true, body + "  [ 0]"},
      {Entry(123, 4567, 99), true, body + "  [99]"},
      // Three digits fill columns 58-60; the bracket falls beyond the cut.
      {Entry(123, 4567, 123), true, body + "  [123"},
      {Entry(123, 4567, 199), true, body + "  [199"},
      {Entry(123, 4567, 200), true, body + "  [??]"},
      {Entry(123, 4567, 255), true, body + "  [??]"},
      {Entry(123, 4567, 7), false, body + "      "},
  };
  for (const Case& c : cases) {
    const std::string line = ComposePairLine(first, second, c.entry, c.sorted, 0);
    EXPECT_EQ(line, c.expected) << "distance " << int{c.entry.Distance} << " sorted " << c.sorted;
    EXPECT_EQ(line.size(), 60u);
  }
  const std::string line = ComposePairLine(first, second, Entry(123, 4567, 7), true, 0);
  EXPECT_EQ(line.substr(1, 5), "-1500");
  EXPECT_EQ(line.substr(21, 4), " 123");
  EXPECT_EQ(line.substr(28, 4), "4567");
  EXPECT_EQ(line.substr(35, 17), " 1200/  -80/ 3000");
}

TEST(PairLines, FiveDigitSectorsTakeABlankFromEitherSide) {
  const PortRecord first = Port(-1500, 20, 300, 50, 50, 50);
  const PortRecord second = Port(1200, -80, 3000, 50, 50, 50);
  // With a sector width of 5, 21068 fills 28-32 and leaves one blank before the bracket instead of
  // two.
  EXPECT_EQ(ComposePairLine(first, second, Entry(123, 21068, 7), true, 0, 5),
            "(-1500/   20/  300)   123 - 21068 ( 1200/  -80/ 3000)   [ 7]");
  // The first sector grows to the left, from 21 to 20, so the dash stays put.
  EXPECT_EQ(ComposePairLine(first, second, Entry(13457, 9, 7), true, 0, 5).substr(19, 15),
            " 13457 -     9 ");
}

TEST(PairLines, WideNumbersPushTheRestAndTheLineIsCut) {
  // Each -32768 takes six characters in a field of five, so the six amounts push the star from
  // index 53 to 59, the last one kept.
  const PortRecord wide = Port(-32768, -32768, -32768, 100, 100, 100);
  const std::string line = ComposePairLine(wide, wide, Entry(5, 6, 7), true, 0);
  // Nine extra columns: the "*" lands in column 60 and the distance is cut away.
  EXPECT_EQ(line, "(-32768/-32768/-32768)     5 -    6  (-32768/-32768/-32768)*");
}

TEST(PairLines, StarWhenBothPortsStandFullInBothProducts) {
  struct Case {
    int pairing;
    PortRecord first;
    PortRecord second;
    char expected;
  };
  const Case cases[] = {
      // Organics and Equipment: Fuel Ore's percentage does not count.
      {0, Port(1, 1, 1, 0, 100, 100), Port(1, 1, 1, 0, 100, 100), '*'},
      {0, Port(1, 1, 1, 100, 99, 100), Port(1, 1, 1, 100, 100, 100), ' '},
      {0, Port(1, 1, 1, 100, 100, 100), Port(1, 1, 1, 100, 100, 99), ' '},
      {1, Port(1, 1, 1, 100, 0, 100), Port(1, 1, 1, 100, 0, 100), '*'},
      {1, Port(1, 1, 1, 100, 100, 100), Port(1, 1, 1, 99, 100, 100), ' '},
      {2, Port(1, 1, 1, 100, 100, 0), Port(1, 1, 1, 100, 100, 0), '*'},
  };
  // Pairing 0 compares Percent[1] and [2], pairing 1 [0] and [2], pairing 2 [0] and [1]. A single
  // 99 among the compared values loses the star.
  for (const Case& c : cases) {
    const std::string line = ComposePairLine(c.first, c.second, Entry(1, 2, 0), false, c.pairing);
    EXPECT_EQ(line[53], c.expected) << "pairing " << c.pairing << ": " << line;
  }
}

TEST(PairLines, BuiltIntoTheTextLineStore) {
  Universe u(1000, 1000);
  u.Port(10, 1, -1500, -2000, 2500);
  u.Port(20, 2, -100, 200, -300);
  // Lines of an earlier, longer run.
  u->LineBuffer = "stale";
  for (long k = 1; k <= 40; ++k) u->PutTextLine(k);

  const PairTable pairs = {Entry(10, 20, 3), Entry(20, 10, 200)};
  BuildPairLines(u.store(), pairs, true, 0);
  u->GetTextLine(1);
  EXPECT_EQ(u->LineBuffer, "(-1500/-2000/ 2500)    10 -   20  ( -100/  200/ -300)   [ 3]");
  u->GetTextLine(2);
  EXPECT_EQ(u->LineBuffer, "( -100/  200/ -300)    20 -   10  (-1500/-2000/ 2500)   [??]");
  // Rows count from 0 and text lines from 1, so row 2 is the first one past the two pairs.
  for (int row = 2; row < pairs_window::kScrollerRows; ++row) {
    EXPECT_EQ(PairsScrollerLine(u.store(), row, 0), std::string(60, ' ')) << row;
  }
  u->GetTextLine(30);
  EXPECT_EQ(u->LineBuffer, std::string(60, ' '));
}

TEST(PairLines, Printout) {
  Universe u(1000, 1000);
  // The printout gets a line count but no table, so it relies on the lines built just before. A
  // count of 0 leaves the title and its underline.
  BuildPairLines(u.store(), {}, false, 1);
  EXPECT_EQ(PairsPrintout(u.store(), 0, 1),
            "CROSSPORTS: Fuel Ore <-> Equipment\n==================================\n");

  u.Port(10, 1, -1500, -2000, 2500);
  u.Port(20, 2, -100, 200, -300);
  BuildPairLines(u.store(), {Entry(10, 20, 0)}, false, 0);
  EXPECT_EQ(PairsPrintout(u.store(), 1, 0),
            "CROSSPORTS: Organics <-> Equipment\n"
            "==================================\n"
            "(-1500/-2000/ 2500)    10 -   20  ( -100/  200/ -300)       \n");
}

}  // namespace
}  // namespace nvq
