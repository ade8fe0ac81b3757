/*
 * Checks the text lines that describe a sector, without any dialog around them. DisplaySectorLines
 * reads the sector and its port through the store's working buffers CurSector and CurPort, and the
 * tests use the same CurSector with PutSector to store records that the fixture's own calls would
 * not produce.
 */
#include "navigation/display_sector.h"

#include <gtest/gtest.h>

#include <cstring>

#include "support/universe_fixture.h"

namespace nvq {
namespace {

using test::Universe;

// The texts only, top to bottom; every line must stand at column 3 of lines 4, 5, 6 in turn.
std::vector<std::string> Texts(const std::vector<PlacedText>& lines) {
  std::vector<std::string> texts;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    EXPECT_EQ(lines[i].column, 3) << lines[i].text;
    EXPECT_EQ(lines[i].line, 4 + static_cast<int>(i)) << lines[i].text;
    EXPECT_EQ(lines[i].colour, 1) << lines[i].text;
    texts.push_back(lines[i].text);
  }
  return texts;
}

// Stores the six warp slots exactly as given, including empty ones in the middle. PutSector writes
// what is in CurSector, so the changed copy must be placed there first; whatever that buffer held
// before is lost.
void SetWarpSlots(Universe& u, long n, std::array<std::uint16_t, kWarpSlots> slots, bool explored) {
  SectorRecord rec = u.Sector(n);
  std::memcpy(rec.Warps, slots.data(), sizeof rec.Warps);
  rec.Explored = explored ? 1 : 0;
  u->CurSector = rec;
  u->PutSector(n);
}

class DisplaySector : public ::testing::Test {
 protected:
  // Gives each state a warp can lead to: 8 is explored, 9 is recorded but unexplored, and 10 has
  // no record of its own. The last two must look the same in a list of warps.
  DisplaySector() : u(1000, 1000) {
    u.Warps(7, {8, 9, 10});
    u.Warps(8, {7});
    u.Warps(9, {7}, /*explored=*/false);  // 10 is not known at all
    u->AddSectorToArea(7, "The Void");
    u.Warps(42, {8}, /*explored=*/false);
    u.Warps(100, {8, 999});
    u.Port(100, 3);
    u.Warps(999, {100});
  }
  Universe u;
};

TEST_F(DisplaySector, SectorAreaPortAndWarpLines) {
  struct Case {
    long n;
    std::vector<std::string> lines;
  };
  const Case cases[] = {
      {7, {"Sector  :    7 in The Void.", "Warps to Sector(s) : 8 - (9) - (10)"}},
      {42, {"Sector  :   42 in uncharted space (unexplored).", "Warps to Sector(s) : 8"}},
      {100,
       {"Sector  :  100 in uncharted space.", "Ports   : Class 3 (SBB)",
        "Warps to Sector(s) : 8 - 999"}},
      {999, {"Sector  :  999 in uncharted space.", "Warps to Sector(s) : 100"}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Texts(DisplaySectorLines(u.store(), c.n)), c.lines) << "sector " << c.n;
  }
}

TEST_F(DisplaySector, ListedWarpsAreSeparatedAcrossAnEmptySlot) {
  // Slots with 0 are skipped without ending the list or leaving a double separator. 12 and 34 are
  // unknown here and get parentheses, 8 is explored and does not.
  SetWarpSlots(u, 500, {12, 0, 34, 0, 0, 8}, true);
  EXPECT_EQ(Texts(DisplaySectorLines(u.store(), 500))[1], "Warps to Sector(s) : (12) - (34) - 8");
}

TEST_F(DisplaySector, NoWarpKnownOrNoSectorAtAll) {
  // Seen and with a port, but its warp line was never read.
  u.Port(300, 2);
  EXPECT_EQ(Texts(DisplaySectorLines(u.store(), 300)),
            std::vector<std::string>{"No information available."});
  EXPECT_EQ(Texts(DisplaySectorLines(u.store(), 1)),
            std::vector<std::string>{"No information available."});
  // Numbers outside 1..1000 give no lines at all, whereas an unknown sector inside the range gives
  // the one line saying so.
  for (long n : {0L, -5L, 1001L, 5000L}) {
    EXPECT_TRUE(DisplaySectorLines(u.store(), n).empty()) << n;
  }
}

// The port line needs both the flag in the sector and a port record. Here the flag is set without
// a record; the next test has the record without the flag.
TEST_F(DisplaySector, PortFlagWithoutPortRecordShowsNoPortLine) {
  SectorRecord rec = u.Sector(999);
  rec.HasPort = 1;
  u->CurSector = rec;
  u->PutSector(999);
  EXPECT_EQ(
      Texts(DisplaySectorLines(u.store(), 999)),
      (std::vector<std::string>{"Sector  :  999 in uncharted space.", "Warps to Sector(s) : 100"}));
}

TEST_F(DisplaySector, PortRecordWithoutPortFlagShowsNoPortLine) {
  SectorRecord rec = u.Sector(100);
  rec.HasPort = 0;
  u->CurSector = rec;
  u->PutSector(100);
  EXPECT_EQ(Texts(DisplaySectorLines(u.store(), 100)),
            (std::vector<std::string>{"Sector  :  100 in uncharted space.",
                                      "Warps to Sector(s) : 8 - 999"}));
}

// To decide on the parentheses, the state of the neighbours 8 and 999 has to be looked up as well.
// Afterwards CurSector must still hold sector 100 and not one of these, and CurPort its port, so
// that code running next can go on with them.
TEST_F(DisplaySector, LeavesTheSectorAndItsPortInTheWorkingBuffers) {
  DisplaySectorLines(u.store(), 100);
  EXPECT_EQ(u->CurSector.Warps[0], 8);
  EXPECT_EQ(u->CurSector.Warps[1], 999);
  EXPECT_EQ(u->CurPort.Sector, 100);
  EXPECT_EQ(u->CurPort.Class, 3);
}

}  // namespace
}  // namespace nvq
