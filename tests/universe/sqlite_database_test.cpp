/*
 * Checks the .nvqdb format end to end on real files in temporary directories. Universes built in
 * memory are saved, read back and compared as images, and where the content fits a .dtb, the bytes
 * converted back to that older format must match as well. Damaged, foreign and inconsistent files
 * must be refused without touching the universe in memory or the file. The later tests cover a
 * universe that stays tied to its file: small commits counted by a generation number, refusal once
 * another writer has committed, and the lock between writers.
 */
#include "universe/sqlite_database.h"

#include <sqlite3.h>

#include <gtest/gtest.h>

#include <functional>

#include "support/manual_clock.h"
#include "support/random_universe.h"
#include "support/temp_dir.h"
#include "support/universe_fixture.h"
#include "universe/database_file.h"
#include "universe/database_lock.h"

namespace nvq {
namespace {

using test::ReadFileBytes;
using test::TempDir;
using test::Universe;
using test::WriteFileBytes;

// The random part repeats for a given seed; the fixed part is laid over it afterwards, so it
// survives whatever the generator put there. At least 7 sectors are needed, because sector 7 joins
// an area.
void FillSample(SectorStore& store, int sectors, int ports, std::uint64_t seed) {
  test::RandomUniverseShape shape;
  shape.sectors = sectors;
  shape.ports = ports;
  shape.seed = seed;
  test::FillRandomUniverse(store, shape);
  store.AddSectorToArea(1, "The Federation");
  store.AddSectorToArea(7, "The Federation");
  // Quotes inside a name must come back unchanged, which fails if names are pasted into SQL text
  // unescaped.
  store.AddSectorToArea(sectors, "Rim \"quoted\"");
  store.CenteredResume = 17;
  store.DeadEndResume = 23;
  // A warp after an empty slot and odd flag bytes come back as they were.
  SectorRecord odd{};
  // Reducing the flag to 0 or 1 on the way would lose this 7, and packing warps to the front would
  // move the 9 from slot 3 to slot 0.
  odd.Explored = 7;
  odd.Warps[3] = 9;
  store.WriteSectorFrom(odd, 2);
}

// Runs SQL on a file with SQLite itself, as another program would.
void RunSql(const std::string& path, const std::string& sql) {
  // Opening creates the file when there is none, which the "foreign" case below relies on.
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
  char* error = nullptr;
  const int status = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error);
  // The message is copied before it is freed, and the status is asserted only after closing, so a
  // failing statement does not leave the file open.
  const std::string why = error ? error : "";
  sqlite3_free(error);
  sqlite3_close(db);
  ASSERT_EQ(status, SQLITE_OK) << why;
}

// Only the last extension counts, in either case of letters; a bare "nvqdb" without a dot is no
// extension and falls to the .dtb kind.
TEST(SqliteDatabase, TheKindFollowsTheName) {
  EXPECT_EQ(KindOfDatabase("/a/b.nvqdb"), DatabaseKind::kSqlite);
  EXPECT_EQ(KindOfDatabase("B.NVQDB"), DatabaseKind::kSqlite);
  EXPECT_EQ(KindOfDatabase("b.dtb"), DatabaseKind::kDtb);
  EXPECT_EQ(KindOfDatabase("nvqdb"), DatabaseKind::kDtb);
  EXPECT_EQ(KindOfDatabase("b.nvqdb.bak"), DatabaseKind::kDtb);
}

TEST(SqliteDatabase, ReloadsEqualAndConvertsBackToTheSameDtbBytes) {
  // The sizes include universes that may be too big for a .dtb; for those only the .nvqdb half of
  // the round trip is checked.
  for (const auto& [sectors, ports] : {std::pair{1000, 1000}, std::pair{5000, 2000},
                                       std::pair{20000, 8000}, std::pair{30000, 30000}}) {
    SCOPED_TRACE(sectors);
    TempDir dir;
    Universe a(sectors, ports);
    FillSample(a.store(), sectors, ports, static_cast<std::uint64_t>(sectors));
    const bool fits = FitsDtb(a.store());
    // The .dtb save must succeed exactly when FitsDtb says it can, so the two may not drift apart.
    EXPECT_EQ(SaveDatabase(RealFileSystem(), dir.File("a.dtb"), a.store()).ok(), fits);
    const std::string dtb = ReadFileBytes(dir.File("a.dtb"));

    ASSERT_TRUE(SaveDatabase(RealFileSystem(), dir.File("a.nvqdb"), a.store()).ok());
    EXPECT_EQ(a->DatabaseFile, dir.File("a.nvqdb"));
    EXPECT_FALSE(RealFileSystem().FileSize(dir.File("a.nvqdb-wal"))) << "no journal left";
    // The target starts with another size and a port of its own, so anything the load fails to
    // replace shows up in the comparison.
    Universe b(1000, 1000);
    b.Port(5, 2);
    ASSERT_TRUE(LoadDatabase(RealFileSystem(), dir.File("a.nvqdb"), b.store()).ok());
    EXPECT_TRUE(SameUniverse(TakeImage(b.store()), TakeImage(a.store()))) << sectors;
    if (fits) {
      ASSERT_TRUE(SaveDatabase(RealFileSystem(), dir.File("b.dtb"), b.store()).ok());
      EXPECT_EQ(ReadFileBytes(dir.File("b.dtb")), dtb) << sectors;
    }

    // Saving the other universe over the same file in place gives that universe.
    Universe c(2000, 1000);
    // With 2000 sectors this universe is larger than the first one saved (1000) and smaller than
    // the others, so saving in place has to add rows in one pass and drop stale ones in the rest.
    c.Warps(3, {4, 5});
    ASSERT_TRUE(SaveDatabase(RealFileSystem(), dir.File("a.nvqdb"), c.store()).ok());
    ASSERT_TRUE(LoadDatabase(RealFileSystem(), dir.File("a.nvqdb"), b.store()).ok());
    EXPECT_TRUE(SameUniverse(TakeImage(b.store()), TakeImage(c.store()))) << sectors;
  }
}

TEST(SqliteDatabase, RefusedFilesChangeNothing) {
  TempDir dir;
  Universe source(2000, 1000);
  FillSample(source.store(), 2000, 300, 5);
  const std::string good = dir.File("good.nvqdb");
  ASSERT_TRUE(SaveDatabase(RealFileSystem(), good, source.store()).ok());
  // Each edited case starts from these bytes and breaks one thing, so the reason given can be
  // traced to that edit.
  const std::string bytes = ReadFileBytes(good);

  struct Case {
    std::string what;
    std::function<void(const std::string&)> make;
    std::string reason;
  };
  // The SQL is captured by value because the parameter is gone when the returned function runs;
  // the bytes are captured by reference and outlive the cases.
  const auto edited = [&](std::string sql) {
    return [&bytes, sql](const std::string& path) {
      WriteFileBytes(path, bytes);
      RunSql(path, sql);
    };
  };
  // The edits keep a readable SQLite file whose content breaks a rule: sector 2001, for example,
  // is one past the 2000 sectors of the source. Half a file still has its SQLite header, so it
  // must be reported as damaged and not as some other kind of file.
  const std::vector<Case> cases = {
      {"text", [](const std::string& p) { WriteFileBytes(p, "hello, world\n"); },
       "not an NVQ database (not an SQLite file)"},
      {"empty", [](const std::string& p) { WriteFileBytes(p, ""); },
       "not an NVQ database (not an SQLite file)"},
      {"truncated",
       [&](const std::string& p) { WriteFileBytes(p, bytes.substr(0, bytes.size() / 2)); },
       "damaged"},
      {"foreign",
       [](const std::string& p) { RunSql(p, "CREATE TABLE t (x); INSERT INTO t VALUES (1);"); },
       "not an NVQ database (an SQLite file of another program)"},
      {"no version", edited("DROP TABLE schema_version;"),
       "not a valid NVQ database (no schema version)"},
      {"old version", edited("UPDATE schema_version SET version = 0;"),
       "not a valid NVQ database (unknown schema version 0)"},
      {"newer", edited("UPDATE schema_version SET version = 2;"),
       "made by a newer NVQ (schema version 2; this one reads version 1)"},
      {"sector out of range", edited("INSERT INTO sectors VALUES (2001, 1, 0);"),
       "not a valid NVQ database (sector number)"},
      {"port missing", edited("DELETE FROM ports WHERE number = 5;"),
       "not a valid NVQ database (missing ports)"},
      {"amount too large", edited("UPDATE ports SET fuel_ore = 40000 WHERE number = 1;"),
       "not a valid NVQ database (port 1)"},
      {"warp slot", edited("UPDATE warps SET slot = 7 WHERE sector = 1 AND slot = 1;"),
       "not a valid NVQ database (warp)"},
      {"text count", edited("UPDATE universe SET sector_count = 'many';"),
       "not a valid NVQ database (sector count)"},
  };
  for (const Case& c : cases) {
    const std::string path = dir.File(c.what + ".nvqdb");
    c.make(path);
    // Taken after the case is made, so the last check sees only what the load did to the file.
    const std::string onDisk = ReadFileBytes(path);
    Universe u(1000, 1000);
    u.Warps(1, {2});
    u->DatabaseFile = "before.nvqdb";
    // The encoded universe serves as a fingerprint: a load that fails halfway and leaves some
    // sectors replaced would change it.
    const std::string before = EncodeDatabase(u.store());
    const DatabaseResult result = LoadDatabase(RealFileSystem(), path, u.store());
    EXPECT_EQ(result.status, DatabaseStatus::kInvalid) << c.what;
    // Only the start is compared, which leaves room for further detail after the reason.
    EXPECT_TRUE(result.reason.starts_with(c.reason)) << c.what << ": " << result.reason;
    EXPECT_EQ(EncodeDatabase(u.store()), before) << c.what;
    EXPECT_EQ(u->DatabaseFile, "before.nvqdb") << c.what;
    EXPECT_EQ(ReadFileBytes(path), onDisk) << c.what << ": the file is left as it was";
  }
  // A file that does not exist gets a status of its own, apart from one that exists but is
  // refused.
  Universe u;
  EXPECT_EQ(LoadDatabase(RealFileSystem(), dir.File("none.nvqdb"), u.store()).status,
            DatabaseStatus::kCannotOpen);
}

TEST(SqliteDatabase, SaveChangesCommitsOnlyWhatChangedAndDatesNewPortFigures) {
  TempDir dir;
  // Time moves only when the test advances it, so the dates of port figures can be checked to the
  // second.
  test::ManualClock clock;
  const std::string path = dir.File("u.nvqdb");
  Universe u(1000, 1000);
  u.Port(10, 3, 100, -200, 300);
  ASSERT_TRUE(SaveDatabase(RealFileSystem(), path, u.store(), clock).ok());
  const std::int64_t firstTime = ReadSqliteDatabase(RealFileSystem(), path).image.learned.at(0);
  EXPECT_GT(firstTime, 0);
  const std::optional<std::int64_t> first = SqliteGeneration(path);

  // Nothing changed: nothing is written.
  ASSERT_TRUE(SaveChanges(RealFileSystem(), path, u.store(), clock).ok());
  EXPECT_EQ(SqliteGeneration(path), first);

  // Two hours are 7200 seconds, so the port added next must be dated firstTime + 7200 while the
  // first port keeps firstTime.
  clock.Advance(std::chrono::hours(2));
  u.Link(1, 2);
  u.Port(20, 1, -5, -6, 7);
  u->AddSectorToArea(2, "Sol");
  ASSERT_TRUE(SaveChanges(RealFileSystem(), path, u.store(), clock).ok());
  // All three changes go into one commit, hence a single step of the generation.
  EXPECT_EQ(SqliteGeneration(path), *first + 1);
  const SqliteReadResult read = ReadSqliteDatabase(RealFileSystem(), path);
  ASSERT_TRUE(read.ok()) << read.reason;
  EXPECT_TRUE(SameUniverse(read.image, TakeImage(u.store())));
  EXPECT_EQ(read.image.learned.at(0), firstTime) << "unchanged figures keep their date";
  EXPECT_EQ(read.image.learned.at(1), firstTime + 2 * 3600);

  // A change made by another program is not overwritten by a commit of what changed here.
  Universe other(1000, 1000);
  // The other universe loads generation first + 1 and commits first + 2, while u still remembers
  // first + 1 and is now behind.
  ASSERT_TRUE(LoadDatabase(RealFileSystem(), path, other.store()).ok());
  other.Warps(500, {501});
  ASSERT_TRUE(SaveChanges(RealFileSystem(), path, other.store(), clock).ok());
  EXPECT_TRUE(ChangedOnDisk(RealFileSystem(), u.store(), path));
  // Sector 600 does not overlap the other's change to sector 500, yet the commit is refused: the
  // check covers the whole file, not single sectors.
  u.Warps(600, {601});
  const DatabaseResult refused = SaveChanges(RealFileSystem(), path, u.store(), clock);
  EXPECT_EQ(refused.status, DatabaseStatus::kWriteFailed);
  EXPECT_EQ(refused.reason, "another program changed it since it was opened");
  // The refused commit must not count as a change, or the other universe would be shut out in
  // turn.
  EXPECT_FALSE(ChangedOnDisk(RealFileSystem(), other.store(), path));
}

TEST(SqliteDatabase, ASecondWriterIsLockedOut) {
  TempDir dir;
  test::ManualClock clock;
  const std::string path = dir.File("u.nvqdb");
  Universe u(1000, 1000);
  ASSERT_TRUE(SaveDatabase(RealFileSystem(), path, u.store()).ok());
  DatabaseLock first = LockDatabase(RealFileSystem(), clock, path);
  ASSERT_TRUE(first.ok());
  // Saving under the lock leaves it in force: the file is changed in place, not replaced.
  u.Warps(1, {2});
  ASSERT_TRUE(SaveDatabase(RealFileSystem(), path, u.store()).ok());
  // Tried after the save, so it is refused only if the lock outlived that save. Both attempts come
  // from one process, so the lock must also hold between two handles of the same program.
  const DatabaseLock second = LockDatabase(RealFileSystem(), clock, path);
  EXPECT_FALSE(second.ok());
  EXPECT_EQ(second.reason, "is being changed by another program");
}

}  // namespace
}  // namespace nvq
