/*
 * Checks the search for pairs of neighbouring ports that can trade two products crosswise. Each
 * test builds a small universe of ports and warps, runs the search with a request and compares the
 * pairs as text. Entries are found from both ports of a pair, reduced to one by the removal of
 * doubles, and then given distances and sorted if the request asks for it. FindPairedPorts returns
 * that table; RunPairedPorts also writes the text lines. The expected orders therefore depend on
 * the order of finding as well as on the removal.
 */
#include "trade/paired_ports_search.h"

#include <gtest/gtest.h>

#include <cstring>
#include <sstream>

#include "support/universe_fixture.h"
#include "trade/recording_feedback.h"

namespace nvq {
namespace {

using test::Universe;

// The letters stand for Fuel Ore, Organics and Equipment in that order, B where the port buys and
// S where it sells. Amounts in these tests are negative for a product the port buys.
constexpr std::uint8_t BBS = 1, BSB = 2, SBB = 3, SSB = 4, SBS = 5, BSS = 6, SSS = 7, BBB = 8;

std::string Show(const PairTable& t, bool withDistance = false) {
  std::ostringstream out;
  for (const PairEntry& e : t) {
    out << "(" << e.SectorA << "," << e.SectorB;
    if (withDistance) out << ":" << int{e.Distance};
    out << ")";
  }
  return out.str();
}

// The start sector matters only when sorting, and the least amount only with the filter on.
PairedPortsRequest Request(int pairing, bool filter, bool sort, std::uint16_t least = 500,
                           std::uint16_t start = 1) {
  PairedPortsRequest request;
  request.pairing = pairing;
  request.options = static_cast<std::uint16_t>((filter ? kPairOptUseLeastAmountFilter : 0) |
                                               (sort ? kPairOptSortByDistance : 0));
  request.leastAmount = least;
  request.startSector = start;
  return request;
}

// Runs the search alone, without building text lines, and discards the progress reports.
PairedPortsResult Find(Universe& u, const PairedPortsRequest& request) {
  SilentFeedback feedback;
  return FindPairedPorts(u.store(), request, feedback);
}

TEST(PairedPortsSearch, NeedsWarpsBothWays) {
  {
    Universe u(1000, 1000);
    u.Port(10, BBS);
    u.Port(20, BSB);
    u.Link(10, 20);
    // Met from both ports; the removal of doubles keeps the one found from the later port.
    EXPECT_EQ(Show(Find(u, Request(0, false, false)).pairs), "(20,10)");
  }
  // A single one-way warp must not make a pair, whichever of the two ports it leaves from.
  for (auto [from, to] : {std::pair{10, 20}, std::pair{20, 10}}) {
    Universe u(1000, 1000);
    u.Port(10, BBS);
    u.Port(20, BSB);
    u.Append(from, to);
    EXPECT_EQ(Find(u, Request(0, false, false)).pairs.size(), 0u) << from << "->" << to;
  }
}

TEST(PairedPortsSearch, NeighbourWithoutHasPortIsNeverPaired) {
  Universe u(1000, 1000);
  u.Port(10, BBS);
  u.Port(20, BSB);
  u.Link(10, 20);
  // The record has to be loaded into CurSector before the flag is changed, because PutSector
  // writes the whole buffer back.
  u->GetSector(20);
  u->CurSector.HasPort = 0;
  u->PutSector(20);
  // From port 2 the neighbour 10 is a port sector, but the pair needs both directions: from
  // port 1 the neighbour 20 is refused, and (20,10) alone is kept.
  EXPECT_EQ(Show(Find(u, Request(0, false, false)).pairs), "(20,10)");

  // With both flags cleared, each port refuses the other as a neighbour, so neither direction
  // yields an entry.
  u->GetSector(10);
  u->CurSector.HasPort = 0;
  u->PutSector(10);
  EXPECT_EQ(Find(u, Request(0, false, false)).pairs.size(), 0u);
}

TEST(PairedPortsSearch, LeastAmountFilterComparesMagnitudesStrictly) {
  struct Case {
    std::uint16_t least;
    int organics;  // of the first port, which buys organics
    int fuel;      // not a product of the pairing
    bool paired;
  };
  // The amount must be greater than the limit without its sign: with 2000, -2000 fails and -2001
  // passes. With a limit of 0, an amount of 0 still fails. The magnitude of -32768 is 32768, which
  // does not fit in a signed 16-bit number, so it must be compared in a wider type. A fuel amount
  // of 0 does no harm, since Fuel Ore is not part of pairing 0.
  const Case cases[] = {
      {2000, -2500, 3000, true}, {2000, -2000, 3000, false}, {2000, -2001, 3000, true},
      {0, -1, 0, true},          {0, 0, 3000, false},        {500, -501, 0, true},
      {500, -32768, 0, true},
  };
  for (const Case& c : cases) {
    Universe u(1000, 1000);
    u.Port(10, BBS, c.fuel, c.organics, 3000);
    u.Port(20, BSB, -3000, 3000, -3000);
    u.Link(10, 20);
    EXPECT_EQ(Find(u, Request(0, true, false, c.least)).pairs.size(), c.paired ? 1u : 0u)
        << "least " << c.least << " organics " << c.organics;
    // The same universe gives its pair as soon as the filter is off, so a missing pair above is
    // due to the amount alone.
    EXPECT_EQ(Find(u, Request(0, false, false, c.least)).pairs.size(), 1u);
  }
}

TEST(PairedPortsSearch, LeastAmountFilterLooksAtBothPortsAndBothProducts) {
  // Each round lowers one of the four amounts that count to 100, below the limit of 500, and
  // leaves the other three at 3000.
  for (int which = 0; which < 4; ++which) {
    Universe u(1000, 1000);
    int a[3] = {-3000, -3000, 3000};  // BBS
    int b[3] = {-3000, 3000, -3000};  // BSB
    if (which == 0) a[1] = -100;
    if (which == 1) a[2] = 100;
    if (which == 2) b[1] = 100;
    if (which == 3) b[2] = -100;
    u.Port(10, BBS, a[0], a[1], a[2]);
    u.Port(20, BSB, b[0], b[1], b[2]);
    u.Link(10, 20);
    EXPECT_EQ(Find(u, Request(0, true, false, 500)).pairs.size(), 0u) << which;
  }
}

TEST(PairedPortsSearch, EveryClassPairOfThePairingInTableOrder) {
  Universe u(1000, 1000);
  // Made in reverse of the table's order of pairing 1: (1,3), (1,4), (4,6), (3,6). Of each pair
  // the entry found from the later port survives.
  u.Port(40, SBB);
  u.Port(41, BSS);
  u.Port(30, SSB);
  u.Port(31, BSS);
  u.Port(20, BBS);
  u.Port(21, SSB);
  u.Port(10, BBS);
  u.Port(11, SBB);
  // BBS-BSB trade Organics and Equipment crosswise, but not Fuel Ore.
  u.Port(50, BBS);
  u.Port(51, BSB);
  // Links only the two ports of each pair, so no pairs arise between the groups.
  for (int s : {10, 20, 30, 40, 50}) u.Link(s, s + 1);
  EXPECT_EQ(Show(Find(u, Request(1, false, false)).pairs), "(11,10)(21,20)(31,30)(41,40)");
  // BBS and SSB differ in all three products, so 20 and 21 pair here as well. SBB and BSS do not:
  // one buys both Organics and Equipment and the other sells both, which leaves nothing to carry
  // back.
  EXPECT_EQ(Show(Find(u, Request(0, false, false)).pairs), "(51,50)(21,20)");
}

TEST(PairedPortsSearch, BbbAndSssNeverTakePart) {
  Universe u(1000, 1000);
  // Sector c holds class c. Classes 1 to 6 are linked only to sectors 7 and 8, so any pair found
  // would have to include SSS or BBB.
  for (std::uint8_t c = 1; c <= 6; ++c) u.Port(c, c);
  u.Port(7, SSS);
  u.Port(8, BBB);
  for (int s = 1; s <= 6; ++s) {
    u.Link(7, s);
    u.Link(8, s);
  }
  for (int pairing = 0; pairing < kPairingCount; ++pairing) {
    EXPECT_EQ(Find(u, Request(pairing, false, false)).pairs.size(), 0u) << pairing;
  }
}

TEST(PairedPortsSearch, SortKeepsTheFoundOrderOfEqualDistances) {
  Universe u(1000, 1000);
  // Two pairs of one class pair come out of the removal of doubles as (30,40), (20,10).
  u.Port(10, BBS);
  u.Port(20, BSB);
  u.Port(30, BBS);
  u.Port(40, BSB);
  // Met in sector order, the entries are (10,20)(20,10)(30,40)(40,30). The last one overwrites the
  // first, giving (40,30)(20,10)(30,40); then (30,40) overwrites (40,30), which leaves
  // (30,40)(20,10).
  u.Link(10, 20);
  u.Link(30, 40);
  // A later class pair (SSB-SBS) nearer to the start.
  u.Port(50, SSB);
  u.Port(60, SBS);
  u.Link(50, 60);
  u.Link(1, 2);
  u.Link(2, 20);
  u.Link(1, 3);
  u.Link(3, 30);
  u.Link(1, 60);

  const PairedPortsResult unsorted = Find(u, Request(0, false, false));
  EXPECT_FALSE(unsorted.sorted);
  EXPECT_EQ(Show(unsorted.pairs), "(30,40)(20,10)(60,50)");

  const PairedPortsResult sorted = Find(u, Request(0, false, true));
  EXPECT_TRUE(sorted.sorted);
  // Sector 60 is one warp from the start, while 30 and 20 are both two warps away. The sort must
  // be stable, so (30,40) stays ahead of (20,10) as found.
  EXPECT_EQ(Show(sorted.pairs, true), "(60,50:1)(30,40:2)(20,10:2)");

  // Without a route the distance is 255, and those pairs sort last.
  const PairedPortsResult farAway = Find(u, Request(0, false, true, 500, 999));
  // Sector 999 has no warps. All three distances tie at 255, so the found order remains.
  EXPECT_EQ(Show(farAway.pairs, true), "(30,40:255)(20,10:255)(60,50:255)");
}

TEST(PairedPortsSearch, BoxesAndTheirTexts) {
  Universe u(1000, 1000);
  u.Port(10, BBS);
  u.Port(20, BSB);
  u.Port(30, BBS);
  u.Port(40, BSB);
  u.Link(10, 20);
  u.Link(30, 40);

  test::RecordingFeedback sorting;
  RunPairedPorts(u.store(), Request(0, false, true), sorting);
  // The totals match the universe: four ports to search and two pairs to measure. The order of the
  // log also fixes that each box is closed before the next one opens.
  const std::vector<std::string> expected = {
      "progress \003Searching for crossports... /4",
      "step 1",
      "step 2",
      "step 3",
      "step 4",
      "end progress",
      "progress \003Calculating distances... /2",
      "step 1",
      "step 2",
      "end progress",
      "status \003Sorting...",
      "end status",
      "status Please wait ...",
      "end status",
  };
  EXPECT_EQ(sorting.log, expected);

  test::RecordingFeedback plain;
  RunPairedPorts(u.store(), Request(0, false, false), plain);
  // Without sorting, the search box accounts for six entries (start, four steps, end) and the last
  // box for two, so the wait text stands at index 6.
  EXPECT_EQ(plain.log.size(), 8u);
  EXPECT_EQ(plain.log[6], "status Please wait ...");
}

TEST(PairedPortsSearch, AllowDoublesChangesNothing) {
  Universe u(1000, 1000);
  u.Port(10, BBS, -3000, -3000, 3000);
  u.Port(20, BSB, -3000, 3000, -3000);
  u.Port(30, SSB, 3000, 3000, -3000);
  u.Port(40, SBS, 3000, -3000, 3000);
  u.Link(10, 20);
  u.Link(20, 30);
  u.Link(30, 40);
  u.Link(40, 10);
  u.Link(1, 30);
  // Bit 0 switches the filter and bit 1 the sort, so the loop covers all four combinations. Every
  // amount is 3000, above the limit of 500, so the filter removes nothing and two pairs are
  // expected each time.
  for (int options = 0; options < 4; ++options) {
    PairedPortsRequest plain = Request(0, (options & 1) != 0, (options & 2) != 0);
    PairedPortsRequest doubles = plain;
    doubles.options = static_cast<std::uint16_t>(doubles.options | kPairOptAllowDoubles);
    const PairedPortsResult without = Find(u, plain);
    const PairedPortsResult with = Find(u, doubles);
    ASSERT_EQ(without.pairs.size(), 2u) << options;
    EXPECT_EQ(Show(with.pairs, true), Show(without.pairs, true)) << options;
    EXPECT_EQ(with.sorted, without.sorted) << options;
  }
}

// A full-screen program may refuse a progress box; the distances are computed all the same.
class NoProgressBoxes final : public OperationFeedback {
 public:
  // An empty pointer means that there is no box, so the search has to test it before each use.
  std::unique_ptr<ProgressBox> NewProgressBox(std::string_view, double) override { return {}; }
  std::unique_ptr<StatusBox> NewStatusBox(std::string_view) override { return {}; }
};

TEST(PairedPortsSearch, WorksWithoutProgressBoxes) {
  Universe u(1000, 1000);
  u.Port(10, BBS);
  u.Port(20, BSB);
  u.Link(10, 20);
  u.Link(1, 20);
  NoProgressBoxes feedback;
  // Sorting is on so that the distance and sorting boxes are refused too, not just the search box.
  const PairedPortsResult result = FindPairedPorts(u.store(), Request(0, false, true), feedback);
  EXPECT_EQ(Show(result.pairs, true), "(20,10:1)");
}

TEST(PairedPortsSearch, TablesGrowPastSixHundredPairs) {
  Universe u(5000, 2000);
  for (int k = 0; k < 700; ++k) {
    u.Port(2 * k + 1, BBS);
    u.Port(2 * k + 2, BSB);
    u.Link(2 * k + 1, 2 * k + 2);
  }
  SilentFeedback feedback;
  const PairedPortsResult result = RunPairedPorts(u.store(), Request(0, false, false), feedback);
  ASSERT_EQ(result.pairs.size(), 700u);
  for (long k : {600L, 700L}) {
    u->GetTextLine(k);
    EXPECT_EQ(u->LineBuffer.substr(0, 1), "(") << k;
  }
}

TEST(PairedPortsSearch, ChangesNeitherTheUniverseNorTheWorkingBuffers) {
  Universe u(1000, 1000);
  u.Port(10, BBS);
  u.Port(20, BSB);
  u.Link(10, 20);
  // Loads records that have nothing to do with the pair, so that a search working through
  // CurSector or CurPort would leave visible traces.
  u->GetSector(500);
  u->GetPort(2);
  const SectorRecord sector = u->CurSector;
  const PortRecord port = u->CurPort;
  const SectorRecord ten = u.Sector(10);
  // Filter and sort are both on, so that the amount checks and the distance calculation run too;
  // the limit of 0 is there to let the pair through.
  Find(u, Request(0, true, true, 0));
  EXPECT_EQ(std::memcmp(&sector, &u->CurSector, sizeof sector), 0);
  EXPECT_EQ(std::memcmp(&port, &u->CurPort, sizeof port), 0);
  const SectorRecord tenAfter = u.Sector(10);
  EXPECT_EQ(std::memcmp(&ten, &tenAfter, sizeof ten), 0);
}

}  // namespace
}  // namespace nvq
