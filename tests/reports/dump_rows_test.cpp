/*
 * Checks the text and colour of the rows that the sector, port and area lists build from a store,
 * with no window involved. Each test fills a small universe through the fixture, asks for one row,
 * one entry or a whole page, and compares the strings to the last blank, since column positions
 * are part of the contract. Pages take the scroll position as a count from 0, while single rows
 * and entries take a number counted from 1. Scroll limits are checked beside the rows, because a
 * limit and a page size that disagree would hide the last entries. The final test covers numbers
 * beyond the data and the store's current-record buffers.
 */
#include "reports/dump_rows.h"

#include <gtest/gtest.h>

#include <cstring>

#include "support/universe_fixture.h"
#include "universe/text_helpers.h"

namespace nvq {
namespace {

using test::Universe;

std::string Blanks(std::size_t n) {
  return std::string(n, ' ');
}

// The sector row from its parts: number, warp fields and class column.
std::string SectorRow(const std::string& numberAndWarps, const std::string& classText) {
  std::string row = numberAndWarps;
  // The number takes 5 columns, a gap 2 and the six warps 5 each, which makes 37. One more blank
  // puts the class at column 38, so a row with a three-letter class is 41 long.
  row.resize(38, ' ');
  return row + classText;
}

// Writes the six slots exactly as given, zeros in the middle included, and sets the explored flag
// by hand. The changed copy has to be in CurSector before PutSector, which is told only the
// number. The store's current sector is therefore a different one afterwards.
void SetWarpSlots(Universe& u, long n, std::array<std::uint16_t, kWarpSlots> slots, bool explored) {
  SectorRecord rec = u.Sector(n);
  std::memcpy(rec.Warps, slots.data(), sizeof rec.Warps);
  rec.Explored = explored ? 1 : 0;
  u->CurSector = rec;
  u->PutSector(n);
}

TEST(SectorListRows, NewDatabaseShowsBareNumbersAllUnexplored) {
  Universe u(1000, 1000);
  const SectorListPage first = SectorListPageRows(u.store(), 0);
  for (int r = 0; r < kSectorListPageRows; ++r) {
    EXPECT_EQ(first[r].text, SectorRow(IntToText(r + 1, 5) + "  ", "   ")) << r;
    EXPECT_EQ(first[r].colour, kUnexploredSectorColour) << r;
  }
  // 1000 sectors less the 18 rows in view give 982 as the last position. Position 982 puts sector
  // 983 in row 0 and sector 1000 in row 17.
  const long last =
      MaxScrollPosition(SectorListScrollLimit(u.store()).y, kSectorListLayout.ViewRows());
  EXPECT_EQ(last, 982);
  const SectorListPage end = SectorListPageRows(u.store(), last);
  EXPECT_EQ(end[0].text, SectorRow("  983  ", "   "));
  EXPECT_EQ(end[17].text, SectorRow(" 1000  ", "   "));
}

// Five-digit sectors widen every column by one and the window with them.
TEST(SectorListRows, AUniverseOfFiveDigitSectorsWidensTheColumns) {
  Universe u(30000, 30000);
  u.Warps(21068, {1, 13457, 29999, 4, 5, 6});
  u.Port(21068, 4);
  u.Warps(7, {21068});
  u->AddSectorToArea(13457, "Far Reach");
  u->AddSectorToArea(9, "Far Reach");
  // Here the number takes 6 columns, the gap 2 and each warp 6, together 44. A blank and the class
  // bring the row to 48.
  EXPECT_EQ(SectorListRow(u.store(), 21068).text,
            " 21068       1 13457 29999     4     5     6 SSB");
  EXPECT_EQ(SectorListRow(u.store(), 7).text.substr(0, 14), "     7   21068");
  EXPECT_EQ(SectorListRow(u.store(), 7).text.size(), 48u);
  // Addresses are compared, so the function must hand out the shared layout object and not an
  // equal copy.
  EXPECT_EQ(&SectorListLayoutFor(u.store()), &kWideSectorListLayout);
  // Members stand in the order they were added, 13457 before 9, and not sorted by number.
  EXPECT_EQ(AreaListEntryRows(u.store(), 1)[1].text.substr(0, 14), "   13457     9");

  Universe usual(5000, 2000);
  EXPECT_EQ(&SectorListLayoutFor(usual.store()), &kSectorListLayout);
  EXPECT_EQ(SectorListRow(usual.store(), 5000).text.size(), 41u);
}

TEST(SectorListRows, WarpsSideBySideClassOnlyWithPortFlag) {
  Universe u(1000, 1000);
  // The zero between 12 and 345 must not leave a gap: the row shows both warps side by side.
  SetWarpSlots(u, 5, {12, 0, 345, 0, 0, 0}, true);
  u.Warps(6, {1, 2, 3, 4, 5, 999});
  u.Port(6, 4);
  u.Warps(7, {8});
  u.Port(7, 2);
  // Sector 7 has been given a port of class 2, but with HasPort cleared its class column must stay
  // blank. The flag decides, not the class.
  SectorRecord noPortFlag = u.Sector(7);
  noPortFlag.HasPort = 0;
  u->CurSector = noPortFlag;
  u->PutSector(7);
  // This sector has a warp but is not explored, so it must get the unexplored colour although its
  // row has something to show.
  SetWarpSlots(u, 8, {7, 0, 0, 0, 0, 0}, false);

  struct Case {
    long n;
    std::string text;
    std::uint8_t colour;
  };
  const Case cases[] = {
      {5, SectorRow("    5     12  345", "   "), kListTextColour},
      {6, SectorRow("    6      1    2    3    4    5  999", "SSB"), kListTextColour},
      {7, SectorRow("    7      8", "   "), kListTextColour},
      {8, SectorRow("    8      7", "   "), kUnexploredSectorColour},
  };
  for (const Case& c : cases) {
    const ListRow row = SectorListRow(u.store(), c.n);
    EXPECT_EQ(row.text, c.text) << "sector " << c.n;
    EXPECT_EQ(row.text.size(), 41u);
    EXPECT_EQ(row.colour, c.colour) << "sector " << c.n;
  }
}

TEST(PortListRows, FivePortsFiveLinesThenBlankRowsAndNoScrolling) {
  Universe u(1000, 1000);
  // The last argument is the percentage for all three products. The amounts include negative ones
  // and a five-digit one, to show that the columns keep their width.
  u.Port(123, 8, -2000, -150, 30000, 100);
  for (long n : {200, 300, 400, 500}) u.Port(n, 7, 1, 2, 3, 7);
  const PortListPage page = PortListPageRows(u.store(), 0);
  EXPECT_EQ(page[0].text, "  123   -2000 100%  -150 100% 30000 100%  ");
  EXPECT_EQ(page[4].text, "  500       1   7%     2   7%     3   7%  ");
  for (int r = 5; r < kPortListPageRows; ++r) EXPECT_EQ(page[r].text, Blanks(42)) << r;
  for (const ListRow& row : page) EXPECT_EQ(row.colour, kListTextColour);
  // Five lines fit into the view, so the limit must come out as 0 and not as a negative surplus.
  EXPECT_EQ(MaxScrollPosition(PortListScrollLimit(u.store()).y, kPortListLayout.ViewRows()), 0);
}

TEST(AreaListRows, EntriesTakeTwoRowsAndScrollByTheSurplusOverTen) {
  Universe u(1000, 1000);
  u->AddSectorToArea(10, "Alpha");
  u->AddSectorToArea(11, "Alpha");
  u->AddSectorToArea(990, "Beta");
  u->AddSectorToArea(20, "The Federation");
  // Areas are numbered in the order of their first sector: Alpha gets 1 although it is named
  // twice, since its second sector joins the existing entry.
  const AreaListPage page = AreaListPageRows(u.store(), 0);
  const std::string expected[6] = {"( 1) Alpha", "     10   11",        "( 2) Beta",
                                   "    990",    "( 3) The Federation", "     20"};
  for (int r = 0; r < 6; ++r) {
    std::string padded = expected[r];
    padded.resize(70, ' ');
    EXPECT_EQ(page[r].text, padded) << "row " << r;
  }
  for (int r = 6; r < kAreaListPageRows; ++r) EXPECT_EQ(page[r].text, Blanks(70)) << r;
  EXPECT_EQ(MaxScrollPosition(AreaListScrollLimit(u.store()).y, kAreaListLayout.ViewRows()), 0);

  // Nine more areas make 12 entries. The view holds 10 of them, two rows each, so the scroll
  // position counts entries and ends at 2.
  for (int a = 4; a <= 12; ++a) u->AddSectorToArea(a * 10, "Area " + std::to_string(a));
  const int last = MaxScrollPosition(AreaListScrollLimit(u.store()).y, kAreaListLayout.ViewRows());
  EXPECT_EQ(last, 2);
  // Row 18 is the heading of the tenth entry on the page. From position 2 that is entry 12.
  EXPECT_EQ(AreaListPageRows(u.store(), last)[18].text.substr(0, 12), "(12) Area 12");
}

TEST(AreaListRows, TwentyFiveMembersShowThirteen) {
  Universe u(1000, 1000);
  // Adds the sectors 976 to 1000, which is 25 members.
  for (long s = 1001 - 25; s <= 1000; ++s) u->AddSectorToArea(s, "Crowded");
  const AreaListEntry entry = AreaListEntryRows(u.store(), 1);
  std::string thirteen = "  ";
  for (long s = 976; s <= 988; ++s) thirteen += "  " + std::to_string(s);
  ASSERT_EQ(entry[1].text.size(), 70u);
  // Two blanks and 13 numbers of 5 columns fill 67 columns, and one blank completes the 68 in
  // view. A fourteenth number would need 72 columns, more than the 70 of the row, so only the
  // visible part is compared.
  EXPECT_EQ(entry[1].text.substr(0, kAreaListLayout.VisibleColumns()), thirteen + " ");
}

TEST(DumpRows, EntriesBeyondASmallerUniverseAreBlankAndLeaveTheBuffersAlone) {
  Universe u(1000, 1000);
  u.Warps(1000, {999});
  u.Port(1000, 1, 5, 5, 5);
  u->AddSectorToArea(1000, "Edge");
  // Loads known records into both buffers. Building rows must read the store without disturbing
  // them, because other code may be halfway through using the current record.
  u->GetSector(1000);
  u->GetPort(1);
  const SectorRecord sector = u->CurSector;
  const PortRecord port = u->CurPort;

  // A window opened on a 5000-sector universe with more ports and areas, scrolled to its end.
  for (const ListRow& row : SectorListPageRows(u.store(), 4982)) {
    EXPECT_EQ(row.text, Blanks(41));
    EXPECT_EQ(row.colour, kListTextColour);
  }
  EXPECT_EQ(PortListPageRows(u.store(), 1)[0].text, Blanks(42));
  EXPECT_EQ(AreaListPageRows(u.store(), 1)[0].text, Blanks(70));
  // Numbers count from 1, so 0 is as much outside the range as a number that is too large and also
  // gives a blank row.
  EXPECT_EQ(SectorListRow(u.store(), 0).text, Blanks(41));
  EXPECT_EQ(PortListRow(u.store(), 0).text, Blanks(42));
  EXPECT_EQ(AreaListEntryRows(u.store(), 0)[0].text, Blanks(70));

  // The last existing sector still has its full row, so the check for the end does not cut off one
  // sector too many.
  EXPECT_EQ(SectorListRow(u.store(), 1000).text, SectorRow(" 1000    999", "BBS"));
  EXPECT_EQ(std::memcmp(&sector, &u->CurSector, sizeof sector), 0);
  EXPECT_EQ(std::memcmp(&port, &u->CurPort, sizeof port), 0);
}

}  // namespace
}  // namespace nvq
