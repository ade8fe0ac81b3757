/*
 * Builds small universes in memory, saves them to a temporary directory and runs the export,
 * convert and merge commands on those files, checking exit codes, printed text and the resulting
 * bytes. The Merge test instead takes images with TakeImage and calls MergeUniverse on them
 * directly, so the rules of uniting are checked apart from files and transactions. Refusals are
 * checked together with what they must leave alone, such as the target of a refused merge.
 */
#include <gtest/gtest.h>

#include "support/cli_run.h"
#include "support/manual_clock.h"
#include "support/temp_dir.h"
#include "support/universe_fixture.h"
#include "universe/database_file.h"
#include "universe/sqlite_database.h"
#include "universe/universe_merge.h"

namespace nvq {
namespace {

using test::Cli;
using test::CliRun;
using test::ReadFileBytes;
using test::TempDir;
using test::Universe;

TEST(CliExport, JsonListsTheKnownSectorsThePortsAndTheAreas) {
  TempDir dir;
  Universe u(1000, 1000);
  // Sectors 1, 4, 5 and 9 each enter the listing for a different reason: explored with warps,
  // explored without warps, holding a port, and unexplored but with a warp. The other 996 of the
  // 1000 are left out.
  u.Warps(1, {2, 3});
  u.Warps(4, {}, true);
  SectorRecord gap{};
  gap.Warps[2] = 7;  // slots before it are empty: left out
  u->WriteSectorFrom(gap, 9);
  // The amounts have the signs +, -, +, which SetClassFromTrades would turn into class 5. The
  // export must still give the stored class 3.
  u.Port(5, 3, 100, -20, 3, 40);
  u->AddSectorToArea(1, "Sol \"home\"");
  u->AddSectorToArea(4, "Sol \"home\"");
  for (const char* name : {"u.dtb", "u.nvqdb"}) {
    ASSERT_TRUE(SaveDatabase(RealFileSystem(), dir.File(name), u.store()).ok());
    const CliRun run = Cli({"export", dir.File(name)});
    EXPECT_EQ(run.code, 0) << run.err;
    EXPECT_EQ(run.out,
              "{\"sectors\": 1000, \"max_ports\": 1000, \"sector\": ["
              "{\"n\": 1, \"explored\": true, \"has_port\": false, \"warps\": [2, 3]}, "
              "{\"n\": 4, \"explored\": true, \"has_port\": false, \"warps\": []}, "
              "{\"n\": 5, \"explored\": true, \"has_port\": true, \"warps\": []}, "
              "{\"n\": 9, \"explored\": false, \"has_port\": false, \"warps\": [7]}], "
              "\"ports\": [{\"sector\": 5, \"class\": 3, \"amount\": [100, -20, 3], "
              "\"percent\": [40, 40, 40]}], "
              "\"areas\": [{\"name\": \"Sol \\\"home\\\"\", \"sectors\": [1, 4]}]}\n")
        << name;
  }
  // Without --table the CSV holds the sectors. Empty slots become empty cells, and the warp of
  // sector 9 moves from slot index 2 to warp1.
  const CliRun sectors = Cli({"export", dir.File("u.nvqdb"), "--format", "csv"});
  EXPECT_EQ(sectors.out,
            "n,explored,has_port,warp1,warp2,warp3,warp4,warp5,warp6\n"
            "1,1,0,2,3,,,,\n4,1,0,,,,,,\n5,1,1,,,,,,\n9,0,0,7,,,,,\n");
  const CliRun ports = Cli({"export", dir.File("u.nvqdb"), "--format", "csv", "--table", "ports",
                            "--out", dir.File("ports.csv")});
  EXPECT_EQ(ports.code, 0) << ports.err;
  EXPECT_EQ(ports.out, "");
  EXPECT_EQ(ReadFileBytes(dir.File("ports.csv")),
            "number,sector,class,class_text,fuel_ore,organics,equipment,fuel_ore_percent,"
            "organics_percent,equipment_percent\n1,5,3,SBB,100,-20,3,40,40,40\n");
}

TEST(CliConvert, ConvertsBothWaysByteForByteAndRefusesWhatCannotBeDone) {
  TempDir dir;
  Universe u(3000, 2000);
  u.Link(1, 2);
  u.Port(2, 4, 10, 20, -30);
  u->AddSectorToArea(2, "Sol");
  ASSERT_TRUE(SaveDatabase(RealFileSystem(), dir.File("a.dtb"), u.store()).ok());
  EXPECT_EQ(Cli({"convert", dir.File("a.dtb"), dir.File("b.nvqdb")}).code, 0);
  const CliRun back = Cli({"convert", dir.File("b.nvqdb"), dir.File("c.dtb")});
  EXPECT_EQ(back.code, 0) << back.err;
  // A file that went from .dtb to SQLite and back must equal the first one, so the SQLite form has
  // to carry everything that the .dtb holds.
  EXPECT_EQ(ReadFileBytes(dir.File("c.dtb")), ReadFileBytes(dir.File("a.dtb")));

  const CliRun exists = Cli({"convert", dir.File("b.nvqdb"), dir.File("a.dtb")});
  EXPECT_EQ(exists.code, 1);
  EXPECT_EQ(exists.err,
            "nvq-cli: " + dir.File("a.dtb") + ": already exists; use --force to replace it\n");
  const CliRun missing = Cli({"convert", dir.File("none.nvqdb"), dir.File("d.dtb")});
  EXPECT_EQ(missing.err, "nvq-cli: " + dir.File("none.nvqdb") + ": No such file or directory\n");

  // A universe too large for the .dtb: an SQLite file made by hand with 6000 sectors.
  UniverseImage large = TakeImage(u.store());
  // The header's count and the sector vector change together, since the image describes the same
  // sectors in both places. 6000 is above the largest .dtb size of 5000.
  large.header.SectorCount = 6000;
  large.sectors.resize(6000);
  ASSERT_TRUE(WriteDatabaseImage(RealFileSystem(), dir.File("large.nvqdb"), large).ok());
  const CliRun tooLarge = Cli({"convert", dir.File("large.nvqdb"), dir.File("large.dtb")});
  EXPECT_EQ(tooLarge.code, 1);
  EXPECT_EQ(tooLarge.err, "nvq-cli: " + dir.File("large.dtb") +
                              ": a .dtb file holds 1000, 2000, 3000, 4000 or 5000 sectors and room "
                              "for 1000 or 2000 ports, not 6000 sectors and room for 2000 ports\n");
  // A refused conversion must leave no empty or partial target behind.
  EXPECT_FALSE(RealFileSystem().FileSize(dir.File("large.dtb")));
}

TEST(Merge, UnitesWarpsAndMarksAddsPortsAndAreasAndTakesTheNewerFigures) {
  Universe a(1000, 1000);
  a.Warps(1, {2, 3});
  a.Port(10, 1, -1, -2, 3);  // ours, older
  a.Port(11, 1, -4, -5, 6);  // ours, newer
  a.Port(12, 2);             // ours only
  a->AddSectorToArea(1, "Sol");
  Universe b(1000, 1000);
  b.Warps(1, {3, 4}, false);
  b.Warps(7, {8});
  // Their ports 11 and 10 are numbered in the opposite order to ours, so records have to be paired
  // by sector and not by port number.
  b.Port(11, 1, -7, -8, 9);
  b.Port(10, 1, -10, -11, 12);
  b.Port(13, 5, 1, -1, 1);
  b->AddSectorToArea(7, "Sol");
  b->AddSectorToArea(8, "Rim");
  UniverseImage into = TakeImage(a.store());
  // The times run parallel to the ports: ours are 100 for sector 10 and 300 for sector 11, theirs
  // 200 for both. So theirs wins in sector 10 and ours in sector 11.
  into.learned = {100, 300, 0};
  UniverseImage from = TakeImage(b.store());
  from.learned = {200, 200, 0};

  ASSERT_TRUE(MergeUniverse(into, from).ok());
  // Sector 1 holds 2, 3 here and 3, 4 there; the shared 3 appears once, and the free slots stay 0
  // at the end.
  const std::array<std::uint16_t, kWarpSlots> united = {2, 3, 4, 0, 0, 0};
  EXPECT_EQ(CopyOfWarps(into.sectors[0]), united);
  // Their mark for sector 1 is unexplored, but a mark we already have is not taken back.
  EXPECT_EQ(into.sectors[0].Explored, 1);
  EXPECT_EQ(into.sectors[6].Explored, 1);
  // Our ports 1 to 3 keep their numbers, and the port in sector 13 is appended as the fourth.
  ASSERT_EQ(into.ports.size(), 4u);
  EXPECT_EQ(test::Field(into.ports[0].Amount[0]), -10) << "theirs is newer";
  EXPECT_EQ(into.learned[0], 200);
  EXPECT_EQ(test::Field(into.ports[1].Amount[0]), -4) << "ours is newer";
  EXPECT_EQ(into.learned[1], 300);
  EXPECT_EQ(test::Field(into.ports[3].Sector), 13);
  EXPECT_EQ(into.sectors[12].HasPort, 1);
  ASSERT_EQ(into.areas.size(), 2u);
  EXPECT_EQ(CopyOfMembers(into.areas[0])[1], 7);
  EXPECT_EQ(into.areas[1].Name.Str(), "Rim");

  // Without times (a .dtb) the teammate's figures win.
  UniverseImage noTimes = TakeImage(a.store());
  ASSERT_TRUE(MergeUniverse(noTimes, TakeImage(b.store())).ok());
  // Port 11 was kept at -4 above because of its time; with no times on either side it takes -7.
  EXPECT_EQ(test::Field(noTimes.ports[1].Amount[0]), -7);

  Universe other(2000, 1000);
  UniverseImage before = TakeImage(a.store());
  const BasicResult refused = MergeUniverse(before, TakeImage(other.store()));
  EXPECT_FALSE(refused.ok());
  EXPECT_EQ(refused.reason, "the universes differ in size (2000 and 1000 sectors)");
  EXPECT_TRUE(SameUniverse(before, TakeImage(a.store())));
}

TEST(CliMerge, IsOneTransactionAndKeepsTheTimes) {
  TempDir dir;
  test::ManualClock clock;
  Universe a(1000, 1000);
  a.Port(10, 1, -1, -2, 3);
  ASSERT_TRUE(SaveDatabase(RealFileSystem(), dir.File("a.nvqdb"), a.store(), clock).ok());
  Universe b(1000, 1000);
  b.Link(5, 6);
  b.Port(20, 2, -3, 4, -5);
  ASSERT_TRUE(SaveDatabase(RealFileSystem(), dir.File("b.dtb"), b.store()).ok());
  // Read before the merge as a baseline: had the ports and warps been written in separate commits,
  // the number would rise by more than one.
  const std::optional<std::int64_t> generation = SqliteGeneration(dir.File("a.nvqdb"));

  const CliRun run = Cli({"merge", dir.File("a.nvqdb"), dir.File("b.dtb")});
  EXPECT_EQ(run.code, 0) << run.err;
  EXPECT_EQ(SqliteGeneration(dir.File("a.nvqdb")), *generation + 1) << "one commit";
  const SqliteReadResult read = ReadSqliteDatabase(RealFileSystem(), dir.File("a.nvqdb"));
  ASSERT_TRUE(read.ok());
  ASSERT_EQ(read.image.ports.size(), 2u);
  EXPECT_GT(read.image.learned[0], 0) << "our port keeps its time";
  EXPECT_EQ(read.image.learned[1], 0) << "a .dtb's port has none";
  EXPECT_EQ(read.image.sectors[4].Warps[0], 6);

  // A refused merge leaves the file as it was.
  Universe c(2000, 1000);
  ASSERT_TRUE(SaveDatabase(RealFileSystem(), dir.File("c.nvqdb"), c.store()).ok());
  const std::string kept = ReadFileBytes(dir.File("a.nvqdb"));
  const CliRun refused = Cli({"merge", dir.File("a.nvqdb"), dir.File("c.nvqdb")});
  EXPECT_EQ(refused.code, 1);
  EXPECT_EQ(refused.err, "nvq-cli: " + dir.File("c.nvqdb") +
                             ": cannot be merged: the universes differ in size (2000 and 1000 "
                             "sectors)\n");
  EXPECT_EQ(ReadFileBytes(dir.File("a.nvqdb")), kept);
}

}  // namespace
}  // namespace nvq
