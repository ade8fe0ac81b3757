/*
 * Drives the sector store, which keeps sectors 1000 to a page in EMS memory beside tables of
 * ports, areas and text lines. GetSector and GetPort copy a record into the shared working buffers
 * CurSector and CurPort, and PutSector and PutPort write them back, while the Read, Write and
 * search calls must leave those buffers alone. The tests also hold the store to its limits and to
 * its growth page by page. Two results are checked against a second way of finding them: the
 * lookup from sector to port and the distances of a whole search.
 */
#include "universe/sector_store.h"

#include <gtest/gtest.h>

#include <cstring>
#include <span>
#include <string>
#include <vector>

#include "support/random_universe.h"
#include "support/seeded_random.h"
#include "support/universe_fixture.h"

namespace nvq {
namespace {

using test::Universe;

TEST(SectorStore, OnlyGetChangesTheWorkingBuffers) {
  Universe u;
  u.Warps(10, {11, 12});
  u.Port(10, 3);
  u->GetSector(10);
  u->GetPort(1);
  // The copies are compared byte by byte at the end. The calls in between must leave both buffers
  // as the two Get calls filled them, even SetClassFromTrades, which works on the very port that
  // CurPort holds.
  const SectorRecord sector = u->CurSector;
  const PortRecord port = u->CurPort;

  SectorRecord other;
  u->ReadSectorInto(other, 11);
  PortRecord otherPort;
  u->ReadPortInto(otherPort, 2);
  u->PortOfSector(10);
  u->HasWarp(10, 11);
  u->IncomingWarpOf(11);
  u->WarpDistance(10, 12);
  u->NearestPortOfClasses(11, 0xFF);
  u->SetClassFromTrades(1);
  u->AddSectorToArea(10, "The Void");
  EXPECT_EQ(std::memcmp(&sector, &u->CurSector, sizeof sector), 0);
  EXPECT_EQ(std::memcmp(&port, &u->CurPort, sizeof port), 0);
}

TEST(SectorStore, OutOfRangeNumbersNeverReachTheTables) {
  Universe u(1000, 1000);
  u.Warps(1000, {999});
  for (long n : {0L, -1L, 1001L, 5000L, 70000L}) {
    // Loading sector 1000 first puts 999 into the buffer. A Get that merely ignored a bad number
    // would leave it there, whereas the buffer must come back blank.
    u->GetSector(1000);
    u->GetSector(n);
    EXPECT_EQ(u->CurSector.Warps[0], 0) << n;
    u->CurSector.Warps[0] = 77;
    u->PutSector(n);
  }
  EXPECT_EQ(u.Sector(1000).Warps[0], 999);
  u->CurPort.Sector = 5;
  u->PutPort(1001);
  PortRecord rec;
  u->ReadPortInto(rec, 1001);
  EXPECT_EQ(rec.Sector, 0);
  EXPECT_EQ(rec.Class, kBlankPortClass);
}

TEST(SectorStore, SectorsLiveInTheirPages) {
  EmsPageService ems(true, 16);
  SectorStore store(ems);
  ASSERT_TRUE(store.StoreInit());
  ASSERT_TRUE(store.SetSectorCount(3000));
  store.CurSector = SectorRecord{1, 1, {2999, 0, 0, 0, 0, 0}};
  store.PutSector(3000);
  // Sector 3000 is record 999 of block 2: (3000 - 1) / 1000 = 2, remainder 999.
  const std::uint8_t* page = store.MapBlock(2);
  SectorRecord rec;
  std::memcpy(&rec, page + 999 * sizeof(SectorRecord), sizeof rec);
  EXPECT_EQ(rec.Warps[0], 2999);
  // StoreInit took five pages for the default 5000 sectors, and going down to 3000 gave none back.
  EXPECT_EQ(ems.EmsFreePages(), 16 - 5);
  store.StoreDone();
  EXPECT_EQ(ems.EmsFreePages(), 16);
}

TEST(SectorStore, PortOfSectorFindsTheLowestNumber) {
  Universe u;
  u.Port(30, 1);
  u.Port(40, 2);
  u.Port(30, 3);
  EXPECT_EQ(u->PortOfSector(30), 1);
  EXPECT_EQ(u->PortOfSector(40), 2);
  EXPECT_EQ(u->PortOfSector(41), 0);
  u->GetPort(1);
  // Port 1 moves from sector 30 to 41, so port 3 becomes the lowest in sector 30 and must take its
  // place in the lookup.
  u->CurPort.Sector = 41;
  u->PutPort(1);
  EXPECT_EQ(u->PortOfSector(30), 3);
  EXPECT_EQ(u->PortOfSector(41), 1);
  ASSERT_TRUE(u->SetPortCount(2));  // port 3 is no longer in use
  EXPECT_EQ(u->PortOfSector(30), 0);
}

TEST(SectorStore, ClassFromTheSignsOfTheAmounts) {
  Universe u;
  struct Case {
    // A negative amount counts as B and any other as S, so -1, -1, 1 is BBS, class 1. Zero is not
    // negative, which makes 0, 0, 0 class 7, SSS.
    int fuel, organics, equipment, expected;
  } cases[] = {{-1, -1, 1, 1}, {-1, 1, -1, 2}, {1, -1, -1, 3},  {1, 1, -1, 4}, {1, -1, 1, 5},
               {-1, 1, 1, 6},  {1, 1, 1, 7},   {-1, -1, -1, 8}, {0, 0, 0, 7}};
  for (const Case& c : cases) {
    const std::uint16_t k = u.Port(100, 0, c.fuel, c.organics, c.equipment);
    u->SetClassFromTrades(k);
    PortRecord rec;
    u->ReadPortInto(rec, k);
    EXPECT_EQ(rec.Class, c.expected) << c.fuel << " " << c.organics << " " << c.equipment;
  }
}

TEST(SectorStore, AreasAndTheirLimits) {
  Universe u;
  EXPECT_EQ(u->AreaNameOfSector(5), "uncharted space");
  u->AddSectorToArea(5, "The Federation");
  u->AddSectorToArea(5, "The Federation");
  u->AddSectorToArea(6, "The Federation");
  ASSERT_EQ(u->AreaCount(), 1);
  EXPECT_EQ(test::Field(u->Areas[0].Sectors[0]), 5);
  EXPECT_EQ(test::Field(u->Areas[0].Sectors[1]), 6);
  EXPECT_EQ(test::Field(u->Areas[0].Sectors[2]), 0);
  EXPECT_EQ(u->AreaNameOfSector(6), "The Federation");

  for (int i = 0; i < 30; ++i) u->AddSectorToArea(100 + i, "Crowded");
  EXPECT_EQ(test::Field(u->Areas[1].Sectors[24]), 124);
  EXPECT_EQ(u->AreaNameOfSector(125), "uncharted space");  // a 26th member is not added

  for (int i = 0; i < 80; ++i) u->AddSectorToArea(1000 + i, "Area " + std::to_string(i));
  EXPECT_EQ(u->AreaCount(), kMaxAreas);

  const std::string longName(40, 'x');
  Universe v;
  v->AddSectorToArea(1, longName);
  // Names are cut to 30 characters before they are compared; otherwise the second one would start
  // an area of its own.
  v->AddSectorToArea(2, longName.substr(0, 30) + "yyy");  // same name once cut
  ASSERT_EQ(v->AreaCount(), 1);
  EXPECT_EQ(v->Areas[0].Name.Str(), longName.substr(0, 30));
  EXPECT_EQ(test::Field(v->Areas[0].Sectors[1]), 2);
}

TEST(SectorStore, WarpDistanceFollowsStoredWarps) {
  Universe u;
  u.Warps(1, {2});
  u.Warps(2, {3, 1});
  u.Warps(3, {4});  // one-way to 4, nothing back
  u.Warps(4, {});
  EXPECT_EQ(u->WarpDistance(1, 1), 0);
  EXPECT_EQ(u->WarpDistance(1, 4), 3);
  EXPECT_EQ(u->WarpDistance(4, 1), 255);  // no route
  EXPECT_EQ(u->WarpDistance(3, 1), 255);  // one-way followed as stored only
  EXPECT_EQ(u->WarpDistance(0, 1), 255);
  EXPECT_EQ(u->WarpDistance(2, 6000), 255);

  // A corridor of 300 sectors: 299 warps is beyond what a byte can say.
  Universe line;
  for (int n = 1; n < 300; ++n) line.Warps(n, {static_cast<std::uint16_t>(n + 1)});
  // 255 also stands for no route, so 254 is the longest distance that can be told.
  EXPECT_EQ(line->WarpDistance(1, 255), 254);
  EXPECT_EQ(line->WarpDistance(1, 256), 255);
}

TEST(SectorStore, WarpDistanceSeesPastAnEmptySlot) {
  Universe u;
  // An empty slot does not end the list of warps: slot 0 is empty and the way to sector 2 sits
  // behind it.
  u.Warps(1, {0, 2});
  EXPECT_EQ(u->WarpDistance(1, 2), 1);
}

TEST(SectorStore, NearestPortOfClasses) {
  Universe u;
  // 1 -> 2 -> 3 and 1 -> 4 -> 5; ports in 3 (SBB), 5 (SBB), 2 (BBB), start sector 1 (BBS)
  u.Warps(1, {4, 2});
  u.Warps(2, {3});
  u.Warps(4, {5});
  u.Port(3, 3);
  u.Port(5, 3);
  u.Port(2, 8);
  u.Port(1, 1);
  // Bit class - 1 stands for a class, so 1u << 2 asks for class 3. Sectors 5 and 3 are both two
  // warps away, and sector 1 lists the way to 5 first, yet the lower number has to win.
  EXPECT_EQ(u->NearestPortOfClasses(1, 1u << 2), 3);  // equally near: the lowest sector
  EXPECT_EQ(u->NearestPortOfClasses(1, 1u << 0), 1);  // the start counts at distance 0
  EXPECT_EQ(u->NearestPortOfClasses(1, 1u << 7), 2);
  EXPECT_EQ(u->NearestPortOfClasses(1, 1u << 6), 0);  // no SSS port
  EXPECT_EQ(u->NearestPortOfClasses(3, 1u << 7), 0);  // unreachable
  EXPECT_EQ(u->NearestPortOfClasses(1, 0), 0);

  // A port record without HasPort does not count.
  SectorRecord rec = u.Sector(2);
  rec.HasPort = 0;
  u->CurSector = rec;
  u->PutSector(2);
  EXPECT_EQ(u->NearestPortOfClasses(1, 1u << 7), 0);
}

TEST(SectorStore, IncomingWarpOf) {
  Universe u;
  u.Warps(7, {9});
  u.Warps(3, {9});
  u.Warps(9, {3});
  u.Warps(12, {9});
  EXPECT_EQ(u->IncomingWarpOf(9), 7);  // 3 is two-way; 7 is the lowest one-way source
  u.Warps(9, {3, 7});
  EXPECT_EQ(u->IncomingWarpOf(9), 12);
  u.Warps(9, {3, 7, 12});
  EXPECT_EQ(u->IncomingWarpOf(9), 0);
  u.Warps(9, {9});
  EXPECT_EQ(u->IncomingWarpOf(9), 3);  // a warp to itself is not incoming
}

TEST(SectorStore, TextLineStore) {
  Universe u;
  u->LineBuffer = std::string(70, 'a');
  u->PutTextLine(3);
  u->LineBuffer = "other";
  u->GetTextLine(3);
  EXPECT_EQ(u->LineBuffer, std::string(60, 'a'));
  u->GetTextLine(2);
  EXPECT_EQ(u->LineBuffer, "");
}

TEST(SectorStore, RecordsOfTheCallerLeaveTheWorkingBuffersAlone) {
  Universe u(1000, 1000);
  u->CurSector.Warps[0] = 42;
  u->CurPort.Sector = 43;
  u->LineBuffer = "kept";

  SectorRecord sector;
  sector.Warps[0] = 7;
  PortRecord port;
  port.Sector = 9;
  port.Class = 2;
  u->WriteSectorFrom(sector, 5);
  u->WritePortFrom(port, 3);
  u->WriteTextLine(4, std::string(70, 'x'));
  for (long n : {0L, 1001L}) {
    u->WriteSectorFrom(sector, n);
    u->WritePortFrom(port, n);
  }

  EXPECT_EQ(u.Sector(5).Warps[0], 7);
  PortRecord back;
  u->ReadPortInto(back, 3);
  EXPECT_EQ(back.Sector, 9);
  EXPECT_EQ(back.Class, 2);
  u->ReadPortInto(back, 1000);
  EXPECT_EQ(back.Sector, 0);
  EXPECT_EQ(u->ReadTextLine(4), std::string(60, 'x'));
  EXPECT_EQ(u->ReadTextLine(0), "");
  EXPECT_EQ(u->CurSector.Warps[0], 42);
  EXPECT_EQ(u->CurPort.Sector, 43);
  EXPECT_EQ(u->LineBuffer, "kept");
}

TEST(SectorStore, SearchLevelsReachEachSectorOnceLevelByLevel) {
  Universe u(1000, 1000);
  u.Warps(1, {2, 3});
  u.Warps(2, {4, 1});
  u.Warps(3, {4, 5, 1001});  // 1001 lies outside the universe
  u.Warps(4, {1});
  u.Warps(5, {6});
  const auto levels = [&](long start, int maxDepth, int stopAt) {
    std::vector<std::vector<std::uint16_t>> seen;
    // The callback gets one level at a time and ends the search by returning true. Depths start at
    // 0, so a stopAt of -1 never matches and lets the search run on.
    u->SearchLevels(start, maxDepth, [&](std::span<const std::uint16_t> level, int depth) {
      EXPECT_EQ(depth, static_cast<int>(seen.size()));
      seen.emplace_back(level.begin(), level.end());
      return depth == stopAt;
    });
    return seen;
  };
  using Levels = std::vector<std::vector<std::uint16_t>>;
  // Sector 4 is reachable from both 2 and 3 but is listed once, the warps back to 1 add nothing,
  // and 1001 is skipped.
  EXPECT_EQ(levels(1, 100, -1), (Levels{{1}, {2, 3}, {4, 5}, {6}}));
  EXPECT_EQ(levels(1, 1, -1), (Levels{{1}, {2, 3}}));
  EXPECT_EQ(levels(1, 100, 1), (Levels{{1}, {2, 3}}));
  // SearchReached answers for the last search, which stopped at depth 1 after 2 and 3, so 6 was
  // not reached. These checks have to come before the next search.
  EXPECT_TRUE(u->SearchReached(3));
  EXPECT_FALSE(u->SearchReached(6));
  EXPECT_EQ(levels(0, 100, -1), Levels{});
  EXPECT_EQ(levels(1001, 100, -1), Levels{});
}

TEST(CreateNewDatabase, BlanksTheUniverse) {
  Universe u;
  u.Warps(10, {11});
  u.Port(10, 2, 5, 5, 5);
  u->AddSectorToArea(10, "Area");
  u->StartSector = 4500;
  u->DeadEndResume = 77;
  u->CenteredResume = 99;
  u->DatabaseFile = "/tmp/x.dtb";
  // Zero sizes give a universe of 1000 sectors and room for 1000 ports. StartSector and
  // DeadEndResume outlive the call, while CenteredResume goes back to 2 and the file name is
  // cleared.
  CreateNewDatabase(u.store(), 0, 0);
  EXPECT_EQ(u->SectorCount(), 1000);
  EXPECT_EQ(u->MaxPorts(), 1000);
  EXPECT_EQ(u->PortCount(), 0);
  EXPECT_EQ(u->AreaCount(), 0);
  EXPECT_EQ(u.Sector(10).Warps[0], 0);
  EXPECT_EQ(u.Sector(10).HasPort, 0);
  PortRecord port;
  u->ReadPortInto(port, 1);
  EXPECT_EQ(port.Class, kBlankPortClass);
  EXPECT_EQ(port.Sector, 0);
  EXPECT_EQ(u->StartSector, 4500);
  EXPECT_EQ(u->DeadEndResume, 77);
  EXPECT_EQ(u->CenteredResume, 2);
  EXPECT_TRUE(u->DatabaseFile.empty());
}

TEST(EmsPageService, RefusesWhatItDoesNotHave) {
  EmsPageService none(false, 0);
  EXPECT_FALSE(none.EmsPresent());
  // StoreInit needs five pages, one for each 1000 of the default 5000 sectors, so four fail with a
  // status set and five leave none free.
  EmsPageService four(true, 4);
  SectorStore store(four);
  EXPECT_FALSE(store.StoreInit());
  EXPECT_NE(four.EmsStatus(), 0);
  EmsPageService five(true, 5);
  SectorStore enough(five);
  EXPECT_TRUE(enough.StoreInit());
  EXPECT_EQ(five.EmsFreePages(), 0);
}

TEST(SectorStore, CountsTakeOnlyWhatTheTablesHoldRoomFor) {
  Universe u;
  ASSERT_TRUE(u->SetMaxPorts(1000));
  struct Case {
    const char* what;
    bool taken;
  };
  // The setters run while this table is being built, in the order of its lines, so the counts
  // checked after the loop show the effect of all seven refused calls.
  const Case cases[] = {
      {"sectors 0", u->SetSectorCount(0)},
      {"sectors 32768", u->SetSectorCount(32768)},
      {"ports 0", u->SetMaxPorts(0)},
      {"ports 30001", u->SetMaxPorts(30001)},
      {"port count -1", u->SetPortCount(-1)},
      {"port count 1001", u->SetPortCount(1001)},
      {"header 40000", u->SetHeader({40000, 1000, 2, 2})},
  };
  for (const Case& c : cases) EXPECT_FALSE(c.taken) << c.what;
  EXPECT_EQ(u->SectorCount(), 5000);
  EXPECT_EQ(u->MaxPorts(), 1000);
  EXPECT_EQ(u->PortCount(), 0);

  // A sector beyond the pages never lands in another page.
  u->CurSector = SectorRecord{1, 1, {17, 0, 0, 0, 0, 0}};
  // 4001 and 5001 would each be the first record of a page, so a mapping that fell back to the
  // last page would put 99 over 17.
  u->PutSector(4001);
  u->CurSector = SectorRecord{1, 1, {99, 0, 0, 0, 0, 0}};
  u->PutSector(5001);
  SectorRecord rec;
  u->ReadSectorInto(rec, 4001);
  EXPECT_EQ(rec.Warps[0], 17);

  ASSERT_TRUE(u->SetPortCount(1000));
  EXPECT_EQ(u->AddPort(), 0);
  ASSERT_TRUE(u->SetMaxPorts(500));
  EXPECT_EQ(u->PortCount(), 500);
}

TEST(SectorStore, PagesGrowWithTheUniverseUnderOneHandle) {
  EmsPageService ems(true, 40);
  SectorStore store(ems);
  ASSERT_TRUE(store.StoreInit());
  EXPECT_EQ(ems.EmsFreePages(), 40 - 5);
  store.CurSector = SectorRecord{1, 1, {4999, 0, 0, 0, 0, 0}};
  store.PutSector(5000);
  ASSERT_TRUE(store.SetSectorCount(kMaxSectorCount));
  EXPECT_EQ(ems.EmsFreePages(), 40 - 33);
  // The same record goes to the last sector and to sector 1. Sector 20000 is never written, so it
  // must read as blank although its page is new.
  store.CurSector = SectorRecord{1, 1, {1, kMaxSectorCount - 1, 0, 0, 0, 0}};
  store.PutSector(kMaxSectorCount);
  store.PutSector(1);
  SectorRecord rec;
  for (long n : {1L, 5000L, 20000L, long{kMaxSectorCount}}) {
    store.ReadSectorInto(rec, n);
    EXPECT_EQ(rec.Warps[0], n == 5000 ? 4999 : n == 20000 ? 0 : 1) << n;
  }
  EXPECT_EQ(store.WarpDistance(kMaxSectorCount, 1), 1);
  // Back to a small universe and up again: the pages stay, and nothing is lost on the way.
  ASSERT_TRUE(store.SetSectorCount(1000));
  ASSERT_TRUE(store.SetSectorCount(30000));
  EXPECT_EQ(ems.EmsFreePages(), 40 - 33);
  store.ReadSectorInto(rec, 5000);
  EXPECT_EQ(rec.Warps[0], 4999);
  store.StoreDone();
  EXPECT_EQ(ems.EmsFreePages(), 40);
}

TEST(SectorStore, RefusedPagesLeaveTheUniverseAsItWas) {
  EmsPageService ems(true, 12);
  SectorStore store(ems);
  ASSERT_TRUE(store.StoreInit());
  store.CurSector = SectorRecord{1, 1, {2, 0, 0, 0, 0, 0}};
  store.PutSector(4000);
  // 12001 sectors need 13 pages and only 12 exist, whereas 12000 fit exactly, as the last line
  // shows.
  EXPECT_FALSE(store.SetSectorCount(12001));
  // SetHeader takes the header whole or not at all: when the pages for 20000 sectors are refused,
  // the port capacity stays 2000 and CenteredResume stays 2.
  EXPECT_FALSE(store.SetHeader({20000, 1000, 7, 7}));
  EXPECT_EQ(store.SectorCount(), 5000);
  EXPECT_EQ(store.MaxPorts(), 2000);
  EXPECT_EQ(store.CenteredResume, 2);
  EXPECT_EQ(ems.EmsFreePages(), 12 - 5);
  EXPECT_TRUE(store.HasWarp(4000, 2));
  EXPECT_TRUE(store.SetSectorCount(12000));
}

TEST(SectorStore, ThirtyThousandPortsInAThirtyThousandSectorUniverse) {
  Universe u(30000, 30000);
  for (long n = 1; n <= 30000; ++n) u.Port(n, static_cast<std::uint8_t>(1 + n % 8));
  EXPECT_EQ(u->PortCount(), 30000);
  EXPECT_EQ(u->AddPort(), 0);
  EXPECT_EQ(u->PortOfSector(29999), 29999);
  EXPECT_EQ(u->PortOfSector(30000), 30000);
  u.Link(1, 29999);
  // 29999 % 8 is 7, so that sector has class 8 and the mask is bit 7. Sector 1 has class 2 and
  // does not match, so the search must follow the link.
  EXPECT_EQ(u->NearestPortOfClasses(1, ClassMask{1} << (29999 % 8)), 29999);
  // A smaller universe afterwards costs only its own records: the ones above are blank.
  CreateNewDatabase(u.store(), 0, 0);
  // Raising the capacity again brings port 30000 back into range, where an old record would be
  // seen if it had not been blanked.
  ASSERT_TRUE(u->SetMaxPorts(30000));
  PortRecord port;
  u->ReadPortInto(port, 30000);
  EXPECT_EQ(port.Sector, 0);
  EXPECT_EQ(u->PortOfSector(30000), 0);
}

TEST(CreateNewUniverse, TakesAnySizeTheStoreHolds) {
  Universe u;
  u.Warps(10, {11});
  struct Case {
    long sectors;
    long ports;
    bool taken;
  };
  const Case cases[] = {
      {1, 1, true},     {1234, 567, true},    {30000, 30000, true}, {kMaxSectorCount, 1, true},
      {0, 1000, false}, {32768, 1000, false}, {1000, 0, false},     {1000, 30001, false}};
  for (const Case& c : cases) {
    const BasicResult result = CreateNewUniverse(u.store(), c.sectors, c.ports);
    EXPECT_EQ(result.ok(), c.taken) << c.sectors << "/" << c.ports;
    if (!c.taken) {
      EXPECT_FALSE(result.reason.empty());
      continue;
    }
    EXPECT_EQ(u->SectorCount(), c.sectors);
    EXPECT_EQ(u->MaxPorts(), c.ports);
    EXPECT_EQ(u.Sector(c.sectors).Explored, 0);
  }
}

TEST(SectorStore, OneSearchGivesEveryWarpDistance) {
  test::RandomUniverse u({.sectors = 3000, .ports = 100, .seed = 5});
  // A one-way spur, a sector beyond the reach of everything and a chain longer than 254.
  ASSERT_TRUE(u->SetSectorCount(3400));
  for (long n = 3001; n < 3400; ++n) {
    u->WriteSectorFrom(SectorRecord{0, 1, {static_cast<std::uint16_t>(n + 1), 0, 0, 0, 0, 0}}, n);
  }
  SectorRecord one;
  u->ReadSectorInto(one, 1);
  // The last slot of sector 1 leads into the chain, and no sector of the chain warps back.
  // Distances from 1 therefore cover the chain, while those from 3001 find no way to sector 1.
  one.Warps[5] = 3001;
  u->WriteSectorFrom(one, 1);
  std::vector<std::uint8_t> distances;
  for (long from : {1L, 17L, 3001L, 3399L, 0L, 3401L}) {
    u->WarpDistancesFrom(from, distances);
    ASSERT_EQ(distances.size(), 3401u);
    for (long n = 0; n <= 3400; ++n) {
      ASSERT_EQ(distances[n], u->WarpDistance(from, n)) << from << " -> " << n;
    }
  }
  EXPECT_EQ(u->WarpDistance(3001, 3255), 254);
  EXPECT_EQ(u->WarpDistance(3001, 3256), 255);
}

// The index from sector to port follows every way the records change, as a scan of the records
// would find the port.
TEST(SectorStore, PortOfSectorFollowsEveryChangeOfThePorts) {
  Universe u(1000, 1000);
  SeededRandom random(7);
  // The plain reference: the first match in port order is the lowest port, and ports above
  // PortCount are not looked at.
  auto scanned = [&](long n) {
    PortRecord port;
    for (long k = 1; k <= u->PortCount(); ++k) {
      u->ReadPortInto(port, k);
      if (port.Sector == n) return static_cast<std::uint16_t>(k);
    }
    return std::uint16_t{0};
  };
  for (int step = 0; step < 3000; ++step) {
    const long k = 1 + random.Below(60);
    const auto sector = static_cast<std::uint16_t>(random.Below(40));
    switch (random.Below(5)) {
      case 0:
        static_cast<void>(u->AddPort());
        break;
      case 1:
        // The number k may be above PortCount. Such a record is outside the scan, so the lookup
        // must not give it either.
        u->WritePortFrom(PortRecord{sector, 1, {}, {}}, k);
        break;
      case 2:
        u->ChangePort(k, [&](PortRecord& port) { port.Sector = sector; });
        break;
      case 3:
        // The count moves up as well as down, so the lookup has to deal with ports entering and
        // leaving the range in use.
        static_cast<void>(u->SetPortCount(random.Below(60)));
        break;
      default:
        break;
    }
    const long n = 1 + random.Below(40);
    ASSERT_EQ(u->PortOfSector(n), scanned(n)) << "step " << step << ", sector " << n;
  }
}

}  // namespace
}  // namespace nvq
