/*
 * Writes, reads and compares .dtb databases to pin down their layout: an 8-byte header, 14 bytes a
 * sector, a port count with 12 bytes a port, and an area count with 81 bytes an area. SaveDatabase
 * writes a store to a file, LoadDatabase replaces a store from one, and EncodeDatabase gives the
 * bytes in memory, which the tests use as a snapshot of the whole universe. A load or save that
 * fails must leave the store, its DatabaseFile and the old file as they were.
 */
#include "universe/database_file.h"

#include <gtest/gtest.h>

#include <cstring>

#include "support/spy_file_system.h"
#include "support/temp_dir.h"
#include "support/universe_fixture.h"

namespace nvq {
namespace {

using test::TempDir;
using test::Universe;

// The values differ from those of a blank universe, so a part lost on the way shows up in a
// comparison. Sector 1000 is the last one of the smallest .dtb size, and sector 2 has a warp
// without being explored.
void FillSample(Universe& u) {
  u.Warps(1, {2, 3});
  u.Warps(2, {1}, false);
  u.Warps(1000, {999});
  u.Port(1, 1, -1500, -20, 300, 100);
  u.Port(2, 7, 10, 20, 30, 0);
  u->AddSectorToArea(1, "The Federation");
  u->AddSectorToArea(2, "Sol");
  u->CenteredResume = 17;
  u->DeadEndResume = 23;
}

TEST(DatabaseFile, RoundTripRestoresEveryByte) {
  TempDir dir;
  Universe a(2000, 1000);
  FillSample(a);
  ASSERT_TRUE(SaveDatabase(RealFileSystem(), dir.File("a.dtb"), a.store()).ok());
  EXPECT_EQ(a->DatabaseFile, dir.File("a.dtb"));
  const std::string first = test::ReadFileBytes(dir.File("a.dtb"));

  Universe b;  // a different, larger universe is replaced completely
  // Three ports here against two in the file: port 3 and its sector 7 are what a load could leave
  // behind, and the checks at the end look for them.
  b.Port(5, 2);
  b.Port(6, 2);
  b.Port(7, 2);
  ASSERT_TRUE(LoadDatabase(RealFileSystem(), dir.File("a.dtb"), b.store()).ok());
  EXPECT_EQ(b->SectorCount(), 2000);
  EXPECT_EQ(b->MaxPorts(), 1000);
  EXPECT_EQ(b->CenteredResume, 17);
  EXPECT_EQ(b->DeadEndResume, 23);
  EXPECT_EQ(b->PortCount(), 2);
  EXPECT_EQ(b->AreaCount(), 2);
  EXPECT_EQ(EncodeDatabase(b.store()), first);

  // Records above PortCount are blank, not left over from the previous universe.
  PortRecord port;
  b->ReadPortInto(port, 3);
  EXPECT_EQ(port.Sector, 0);
  EXPECT_EQ(port.Class, kBlankPortClass);
  EXPECT_EQ(b->PortOfSector(7), 0);
}

TEST(DatabaseFile, SizesFollowTheCounts) {
  TempDir dir;
  Universe empty;
  ASSERT_TRUE(SaveDatabase(RealFileSystem(), dir.File("e.dtb"), empty.store()).ok());
  // 8 header + 5000 * 14 sectors + 2 port count + 2 area count = 70012 bytes. The port capacity
  // adds nothing, as only ports in use are written.
  EXPECT_EQ(test::ReadFileBytes(dir.File("e.dtb")).size(), 70012u);

  Universe small(1000, 1000);
  FillSample(small);
  ASSERT_TRUE(SaveDatabase(RealFileSystem(), dir.File("s.dtb"), small.store()).ok());
  // With 1000 sectors the fixed part is 8 + 14000 + 2 + 2 = 14012; two ports and two areas add 24
  // and 162, which makes 14198.
  EXPECT_EQ(test::ReadFileBytes(dir.File("s.dtb")).size(), 14012u + 12 * 2 + 81 * 2);
}

TEST(DatabaseFile, AreaNameCellsAfterTheNameAreZero) {
  TempDir dir;
  Universe u(1000, 1000);
  u->AddSectorToArea(1, "Sol");
  // 27 junk characters after the 3 of the name fill the 30-character field, so a save that copied
  // the field whole would write them out.
  std::memset(u->Areas[0].Name.Text + 3, 'x', 27);  // junk after the name
  ASSERT_TRUE(SaveDatabase(RealFileSystem(), dir.File("a.dtb"), u.store()).ok());
  const std::string bytes = test::ReadFileBytes(dir.File("a.dtb"));
  // With no ports the first area starts at 14012. Its name takes 31 bytes: one for the length,
  // then 30 for the text.
  const std::string name = bytes.substr(14012, 31);
  EXPECT_EQ(name, std::string("\x03Sol", 4) + std::string(27, '\0'));
}

std::string HeaderBytes(std::uint16_t sectors, std::uint16_t ports) {
  UniverseHeader h{sectors, ports, 2, 2};
  return std::string(reinterpret_cast<const char*>(&h), sizeof h);
}

std::string Word(std::uint16_t w) {
  return std::string(reinterpret_cast<const char*>(&w), 2);
}

TEST(DatabaseFile, RefusesImpossibleFilesAndKeepsTheUniverse) {
  // The lengths sit right at the edges: 13999 bytes is one short of 1000 sectors, 12 bytes hold
  // one of the two ports announced, and 80 is one short of an area record. 1001 ports exceed the
  // header's capacity of 1000.
  struct Case {
    const char* what;
    std::string bytes;
    const char* reason;
  } cases[] = {
      {"empty", "", "not a database"},
      {"sector count 1500", HeaderBytes(1500, 1000), "not a database"},
      {"sector count 6000", HeaderBytes(6000, 1000), "not a database"},
      {"sector count 0", HeaderBytes(0, 1000), "not a database"},
      {"port capacity 1500", HeaderBytes(1000, 1500), "not a database"},
      {"blocks cut short", HeaderBytes(1000, 1000) + std::string(13999, '\0'), "truncated"},
      {"no port count", HeaderBytes(1000, 1000) + std::string(14000, '\0'), "truncated"},
      {"too many ports", HeaderBytes(1000, 1000) + std::string(14000, '\0') + Word(1001),
       "not a database"},
      {"ports cut short",
       HeaderBytes(1000, 1000) + std::string(14000, '\0') + Word(2) + std::string(12, '\0'),
       "truncated"},
      {"areas cut short",
       HeaderBytes(1000, 1000) + std::string(14000, '\0') + Word(0) + Word(1) +
           std::string(80, '\0'),
       "truncated"},
  };
  TempDir dir;
  for (const Case& c : cases) {
    test::WriteFileBytes(dir.File("bad.dtb"), c.bytes);
    Universe u;
    FillSample(u);
    // The whole store is encoded before the load, so a check that came only after part of the data
    // was copied would be noticed.
    const std::string before = EncodeDatabase(u.store());
    const DatabaseResult result = LoadDatabase(RealFileSystem(), dir.File("bad.dtb"), u.store());
    EXPECT_EQ(result.status, DatabaseStatus::kInvalid) << c.what;
    EXPECT_NE(result.reason.find(c.reason), std::string::npos) << c.what << ": " << result.reason;
    EXPECT_EQ(EncodeDatabase(u.store()), before) << c.what;
    EXPECT_TRUE(u->DatabaseFile.empty()) << c.what;
  }
}

TEST(DatabaseFile, AStoreWithoutItsPagesIsRefusedNotDereferenced) {
  TempDir dir;
  Universe source(1000, 1000);
  FillSample(source);
  ASSERT_TRUE(SaveDatabase(RealFileSystem(), dir.File("a.dtb"), source.store()).ok());
  test::WriteFileBytes(dir.File("old.dtb"), "old");

  EmsPageService ems(true, 16);
  SectorStore bare(ems);  // StoreInit never called
  const DatabaseResult load = LoadDatabase(RealFileSystem(), dir.File("a.dtb"), bare);
  EXPECT_EQ(load.status, DatabaseStatus::kInvalid);
  EXPECT_EQ(load.reason, "the universe's pages are not available");
  EXPECT_EQ(bare.SectorCount(), 5000) << "the universe is untouched";
  EXPECT_EQ(bare.PortCount(), 0);

  const DatabaseResult save = SaveDatabase(RealFileSystem(), dir.File("old.dtb"), bare);
  EXPECT_EQ(save.status, DatabaseStatus::kWriteFailed);
  EXPECT_EQ(save.reason, "the universe's pages are not available");
  EXPECT_EQ(test::ReadFileBytes(dir.File("old.dtb")), "old");
}

TEST(DatabaseFile, ReadsNoMoreThanTheLargestDatabase) {
  TempDir dir;
  Universe largest(5000, 2000);
  ASSERT_TRUE(largest->SetPortCount(2000));
  for (int i = 0; i < kMaxAreas; ++i) largest->AddSectorToArea(i + 1, "Area " + std::to_string(i));
  ASSERT_EQ(largest->AreaCount(), kMaxAreas);
  const std::string bytes = EncodeDatabase(largest.store());
  // The limit is 8 + 70000 + 2 + 24000 + 2 + 6075 = 100087 bytes: 5000 sectors, 2000 ports and 75
  // areas.
  ASSERT_EQ(bytes.size(), kMaxDatabaseBytes);
  test::WriteFileBytes(dir.File("largest.dtb"), bytes);
  Universe u;
  EXPECT_TRUE(LoadDatabase(RealFileSystem(), dir.File("largest.dtb"), u.store()).ok());

  // One byte more, or a device that never ends, is refused unread.
  test::WriteFileBytes(dir.File("larger.dtb"), bytes + "x");
  // /dev/zero has no end, so a loader that read until the end before checking the size would not
  // return.
  for (const std::string& path : {dir.File("larger.dtb"), std::string("/dev/zero")}) {
    Universe other;
    FillSample(other);
    const std::string before = EncodeDatabase(other.store());
    const DatabaseResult result = LoadDatabase(RealFileSystem(), path, other.store());
    EXPECT_EQ(result.status, DatabaseStatus::kInvalid) << path;
    EXPECT_EQ(result.reason, "not a database (larger than 100087 bytes)") << path;
    EXPECT_EQ(EncodeDatabase(other.store()), before) << path;
  }
}

TEST(DatabaseFile, MissingFileIsCannotOpen) {
  TempDir dir;
  Universe u;
  EXPECT_EQ(LoadDatabase(RealFileSystem(), dir.File("none.dtb"), u.store()).status,
            DatabaseStatus::kCannotOpen);
  // A directory exists but cannot be read as a file; it counts as not opened, not as invalid
  // content.
  EXPECT_EQ(LoadDatabase(RealFileSystem(), dir.path(), u.store()).status,
            DatabaseStatus::kCannotOpen);
}

TEST(DatabaseFile, MoreThan75AreasLoadsTheFirst75AndLongNamesAreCut) {
  TempDir dir;
  // The area count says 80, but only 75 records follow. If the loader asked for all 80 it would
  // report a truncated file.
  std::string bytes = HeaderBytes(1000, 1000) + std::string(14000, '\0') + Word(0) + Word(80);
  for (int i = 0; i < 75; ++i) {
    AreaRecord area;
    area.Name.Set("Area " + std::to_string(i));
    area.Sectors[0] = static_cast<std::uint16_t>(i + 1);
    // A length byte of 200 goes beyond the 30 characters of the field and must be cut to 30 on
    // loading, or later reads of the name would run past it.
    if (i == 3) area.Name.Length = 200;
    bytes.append(reinterpret_cast<const char*>(&area), sizeof area);
  }
  test::WriteFileBytes(dir.File("areas.dtb"), bytes);  // records 76..80 are missing: not read
  Universe u;
  ASSERT_TRUE(LoadDatabase(RealFileSystem(), dir.File("areas.dtb"), u.store()).ok());
  EXPECT_EQ(u->AreaCount(), 75);
  EXPECT_EQ(test::Field(u->Areas[74].Sectors[0]), 75);
  EXPECT_EQ(u->Areas[3].Name.Length, 30);
}

TEST(DatabaseFile, FailedSaveIsReportedAndKeepsTheOldFile) {
  TempDir dir;
  Universe u(1000, 1000);
  ASSERT_TRUE(SaveDatabase(RealFileSystem(), dir.File("db.dtb"), u.store()).ok());
  const std::string before = test::ReadFileBytes(dir.File("db.dtb"));
  // A marker that a failed save must not overwrite; a successful one records its path here.
  u->DatabaseFile = "remembered";
  FillSample(u);
  test::SpyFileSystem failing;
  failing.failWrites = true;
  const DatabaseResult result = SaveDatabase(failing, dir.File("db.dtb"), u.store());
  EXPECT_EQ(result.status, DatabaseStatus::kWriteFailed);
  EXPECT_EQ(result.reason, "No space left on device");
  EXPECT_EQ(test::ReadFileBytes(dir.File("db.dtb")), before);
  EXPECT_EQ(u->DatabaseFile, "remembered");

  // The real atomic write into a directory that does not exist fails the same way.
  EXPECT_EQ(SaveDatabase(RealFileSystem(), dir.File("no/such/dir.dtb"), u.store()).status,
            DatabaseStatus::kWriteFailed);
}

TEST(DatabaseFile, HoldsOnlyItsOwnSizes) {
  struct Case {
    int sectors;
    int ports;
    bool fits;
  };
  const Case cases[] = {{1000, 1000, true},   {5000, 2000, true},  {3000, 2000, true},
                        {999, 1000, false},   {2500, 1000, false}, {6000, 2000, false},
                        {30000, 2000, false}, {5000, 1500, false}, {5000, 3000, false}};
  TempDir dir;
  for (const Case& c : cases) {
    Universe u(c.sectors, c.ports);
    FillSample(u);
    EXPECT_EQ(FitsDtb(u.store()), c.fits) << c.sectors << "/" << c.ports;
    EXPECT_EQ(WhyNotDtb(u.store()).empty(), c.fits) << c.sectors << "/" << c.ports;
    // Written anew on each pass, because a size that fits replaces it with a real database.
    test::WriteFileBytes(dir.File("old.dtb"), "old");
    const DatabaseResult save = SaveDatabase(RealFileSystem(), dir.File("old.dtb"), u.store());
    EXPECT_EQ(save.ok(), c.fits) << c.sectors << "/" << c.ports;
    if (c.fits) continue;
    EXPECT_EQ(save.status, DatabaseStatus::kWriteFailed);
    EXPECT_EQ(save.reason, WhyNotDtb(u.store()));
    EXPECT_EQ(test::ReadFileBytes(dir.File("old.dtb")), "old");
    EXPECT_TRUE(u->DatabaseFile.empty());
  }
  EXPECT_EQ(WhyNotDtb(20000, 8000),
            "a .dtb file holds 1000, 2000, 3000, 4000 or 5000 sectors and room for 1000 or 2000 "
            "ports, not 20000 sectors and room for 8000 ports");
}

TEST(DatabaseFile, TheSummaryOfALargeUniverseCoversItsLastSector) {
  Universe u(30500, 3000);
  const std::size_t blank = UniverseFingerprint(u.store());
  // The encoding also works for sizes that no .dtb may have: 8 + 30500 * 14 + 2 + 2 = 427012
  // bytes. The fingerprint must take in the end of it, so the only change is made in sector 30500.
  EXPECT_EQ(EncodeDatabase(u.store()).size(), 8 + 30500 * 14 + 2 + 2);
  u.Warps(30500, {1});
  EXPECT_NE(UniverseFingerprint(u.store()), blank);
}

}  // namespace
}  // namespace nvq
