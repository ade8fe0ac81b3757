/*
 * Runs the command-line tool inside the test process and compares its exit code, its printed text
 * and the bytes of the files it leaves behind. A test makes its own temporary directory, prepares
 * the files it needs there, often with the tool's own commands, and then runs the command under
 * test on the real file system. The example captures in the source tree serve as shared input.
 * Where a command must fail, the tests mostly compare the database bytes with those from before,
 * or show that no file exists, since an exit code alone would not reveal a partial write.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <sstream>

#include "cli/cli_app.h"
#include "settings/options.h"
#include "support/manual_clock.h"
#include "support/temp_dir.h"

namespace nvq {
namespace {

using test::ReadFileBytes;
using test::TempDir;
using test::WriteFileBytes;

// NVQ_SOURCE_DIR has to be a string supplied by the build. The paths below are built from this
// one, so it must stay first: constants in one file are initialised in the order they are written.
const std::string kExamples = std::string(NVQ_SOURCE_DIR) + "/examples/";
const std::string kSession = kExamples + "demo-session.log";
const std::string kRawSession = kExamples + "demo-session-raw.log";
const std::string kCim = kExamples + "demo-cim.log";

struct CliRun {
  int code;
  std::string out;
  std::string err;
};

// A call has fresh streams, so the text of one run cannot mix with another's, and normal output
// stays apart from errors. No clock is passed here; the lock test calls RunCli directly because it
// needs its own.
CliRun Cli(std::vector<std::string> args) {
  std::ostringstream out;
  std::ostringstream err;
  const int code = RunCli(args, out, err, RealFileSystem());
  return {code, out.str(), err.str()};
}

// Cuts one line out of what info prints, from the label up to but not including the line feed. If
// the label is missing, find gives npos and substr throws std::out_of_range, which fails the test
// instead of comparing an empty string.
std::string KnownSectorsLine(const std::string& db) {
  const std::string info = Cli({"info", db}).out;
  const std::size_t at = info.find("Known Sectors");
  return info.substr(at, info.find('\n', at) - at);
}

TEST(CaptureCli, EvaluatesTheExampleCapturesIntoANewDatabase) {
  TempDir dir;
  const std::string plain = dir.File("plain.dtb");
  // The database does not exist yet, so this run creates it, and the two size options decide how
  // large it is.
  CliRun run = Cli({"evaluate-log", plain, kSession, "--sectors", "1000", "--ports", "1000"});
  ASSERT_EQ(run.code, 0) << run.err;
  EXPECT_EQ(run.out, kSession +
                         ": Learned: 150 sector displays, 25 port reports, 19 courses; 0 lines "
                         "skipped\n");
  // Two lines of 21 characters and the line feed between them make 43, so the comparison ends
  // before the rest of the report.
  EXPECT_EQ(Cli({"info", plain}).out.substr(0, 43), "Total Sectors :  1000\nMax Ports     :  1000");
  EXPECT_NE(KnownSectorsLine(plain), "Known Sectors :     0 (0.00%)");

  const std::string stripped = dir.File("stripped.dtb");
  ASSERT_EQ(Cli({"evaluate-log", stripped, kRawSession, "--strip-ansi", "--sectors", "1000",
                 "--ports", "1000"})
                .code,
            0);
  EXPECT_EQ(ReadFileBytes(stripped), ReadFileBytes(plain)) << "the raw capture shows the same";

  const std::string raw = dir.File("raw.dtb");
  // Without --strip-ansi the run still succeeds and leaves a database that info can read, but it
  // learns nothing. The hint in the output is what tells the user why.
  CliRun rawRun = Cli({"evaluate-log", raw, kRawSession, "--sectors", "1000", "--ports", "1000"});
  ASSERT_EQ(rawRun.code, 0);
  EXPECT_EQ(KnownSectorsLine(raw), "Known Sectors :     0 (0.00%)") << "colour hides every display";
  EXPECT_EQ(rawRun.out, kRawSession +
                            ": Learned: 0 sector displays, 0 port reports, 0 courses; 1002 lines "
                            "skipped\n"
                            "The capture holds terminal colour codes: evaluate it with "
                            "--strip-ansi, or set strip_ansi in nvq.toml ([capture])\n");

  // A database of 1000 sectors learns of the demo's sectors above 1000.
  const std::string small = dir.File("small.dtb");
  // Made beforehand so that its 1000 sectors apply to the run below. A database that evaluate-log
  // creates without size options has 5000, as the end of this test shows, and sector 1500 would
  // fit in it.
  ASSERT_EQ(Cli({"new", small, "--sectors", "1000", "--ports", "1000"}).code, 0);
  WriteFileBytes(dir.File("far.log"),
                 "Sector  : 1500 in uncharted space.\nWarps to Sector(s) :  2\n"
                 "Sector  : 2 in uncharted space.\nWarps to Sector(s) :  1500\n");
  EXPECT_EQ(Cli({"evaluate-log", small, dir.File("far.log")}).out,
            dir.File("far.log") +
                ": Learned: 2 sector displays, 0 port reports, 0 courses; 0 lines skipped\n"
                "1 displays named sectors above 1000: the universe may be larger than this "
                "database\n");

  const std::string big = dir.File("big.dtb");
  ASSERT_EQ(Cli({"evaluate-log", big, kSession}).code, 0);
  EXPECT_EQ(Cli({"info", big}).out.substr(0, 21), "Total Sectors :  5000");
}

TEST(CaptureCli, EvaluatesCimReportsInOrderIntoAnExistingDatabase) {
  TempDir dir;
  const std::string db = dir.File("u.dtb");
  ASSERT_EQ(Cli({"new", db, "--sectors", "1000", "--ports", "1000"}).code, 0);
  ASSERT_EQ(Cli({"evaluate-log", db, kSession}).code, 0);
  // Kept to prove that the report adds something to the session. Without that check, the
  // equalities further down would also hold for a command that does nothing.
  const std::string afterLog = ReadFileBytes(db);

  CliRun once = Cli({"evaluate-cim", db, kCim});
  ASSERT_EQ(once.code, 0) << once.err;
  EXPECT_EQ(once.out, "");
  const std::string afterCim = ReadFileBytes(db);
  EXPECT_NE(afterCim, afterLog);
  // Two captures in one call are evaluated one after the other, so the report is applied three
  // times in all by now.
  ASSERT_EQ(Cli({"evaluate-cim", db, kCim, kCim}).code, 0);
  EXPECT_EQ(ReadFileBytes(db), afterCim) << "the same report again changes nothing";
  ASSERT_EQ(Cli({"evaluate-log", db, kSession}).code, 0);
  EXPECT_EQ(ReadFileBytes(db), afterCim) << "the session shows the same universe as the report";
}

TEST(CaptureCli, PrintsTheCimMessages) {
  TempDir dir;
  // The first sector line begins with 0 and the second with 1; one of the two is counted as
  // invalid. The port line after the second prompt is accepted. Invalid lines are reported but do
  // not fail the run, so the exit code stays 0.
  WriteFileBytes(dir.File("bad.log"),
                 "Computer command [TL=01:58:12]:[1] (?=Help)? : \n   0    1\n   1    2\n\n: \n"
                 "   1   1000  50%   1000  50%   1000  50%\n\n");
  CliRun run = Cli({"evaluate-cim", dir.File("u.dtb"), dir.File("bad.log")});
  EXPECT_EQ(run.code, 0) << run.err;
  EXPECT_EQ(run.out,
            "1 invalid sector lines and\n"
            "0 invalid port lines.\n");
}

TEST(CaptureCli, AFileWithoutACimReportFailsAndCreatesNoDatabase) {
  TempDir dir;
  WriteFileBytes(dir.File("none.log"), "no report here\n");
  // The good report comes first, so the run has something it could save by the time it meets the
  // file without one. A single bad capture must discard the work of the whole call.
  CliRun run = Cli({"evaluate-cim", dir.File("u.dtb"), kCim, dir.File("none.log")});
  EXPECT_EQ(run.code, 1);
  EXPECT_EQ(run.out, "No CIM report to be found in file!\n");
  EXPECT_EQ(run.err, "nvq-cli: " + dir.File("none.log") + ": no CIM report; nothing was saved\n");
  EXPECT_FALSE(RealFileSystem().FileSize(dir.File("u.dtb")).has_value());
}

TEST(CaptureCli, ASizeThatDiffersFromTheDatabasesIsRefused) {
  TempDir dir;
  const std::string db = dir.File("u.dtb");
  ASSERT_EQ(Cli({"new", db, "--sectors", "1000", "--ports", "1000"}).code, 0);
  const std::string before = ReadFileBytes(db);
  struct Case {
    std::vector<std::string> args;
    std::string err;
  };
  // Each case changes only one of the two sizes, and the expected message names that option
  // together with the size the database really has.
  const std::vector<Case> cases = {
      {{"evaluate-log", db, kSession, "--sectors", "2000"},
       "nvq-cli: --sectors 2000: " + db + " has 1000 sectors\n"},
      {{"evaluate-cim", db, kCim, "--ports", "2000"},
       "nvq-cli: --ports 2000: " + db + " has room for 1000 ports\n"},
  };
  for (const Case& c : cases) {
    CliRun run = Cli(c.args);
    EXPECT_EQ(run.code, 1);
    EXPECT_EQ(run.err, c.err);
    EXPECT_EQ(ReadFileBytes(db), before);
  }
  // This run may change the database, so it has to come after the loop, which compares against the
  // bytes taken before.
  EXPECT_EQ(Cli({"evaluate-log", db, kSession, "--sectors", "1000", "--ports", "1000"}).code, 0)
      << "the database's own size may be named";
}

TEST(CaptureCli, ReportsBadInputAndWritesNothing) {
  TempDir dir;
  const std::string db = dir.File("u.dtb");
  // The readable capture is named first, so the failure comes from the second one and must still
  // prevent the database from being created.
  CliRun missing = Cli({"evaluate-log", db, kSession, dir.File("missing.log")});
  EXPECT_EQ(missing.code, 1);
  EXPECT_EQ(missing.err, "nvq-cli: " + dir.File("missing.log") + ": No such file or directory\n");
  EXPECT_FALSE(RealFileSystem().FileSize(db).has_value()) << "no database is created";

  ASSERT_EQ(Cli({"evaluate-log", db, kSession}).code, 0);
  const std::string before = ReadFileBytes(db);
  // The directory itself is passed as a capture, an input that exists but cannot be read as a
  // file. Here the database already exists, so the check is that its bytes stay the same.
  CliRun cim = Cli({"evaluate-cim", db, kCim, dir.path()});
  EXPECT_EQ(cim.code, 1);
  EXPECT_NE(cim.err.find(": Is a directory"), std::string::npos) << cim.err;
  EXPECT_EQ(ReadFileBytes(db), before) << "the evaluated report is not saved";

  WriteFileBytes(dir.File("junk.dtb"), "junk");
  CliRun junk = Cli({"evaluate-cim", dir.File("junk.dtb"), kCim});
  EXPECT_EQ(junk.code, 1);
  EXPECT_NE(junk.err.find("nvq-cli: " + dir.File("junk.dtb") + ": not a database"),
            std::string::npos)
      << junk.err;
  EXPECT_EQ(ReadFileBytes(dir.File("junk.dtb")), "junk");

  EXPECT_EQ(Cli({"evaluate-log", db}).code, 1) << "a capture is required";
  // The same capture made a new database above without size options, so it is the size that is
  // refused here.
  EXPECT_EQ(Cli({"evaluate-log", dir.File("n.dtb"), kSession, "--sectors", "1500"}).code, 1);
}

TEST(CaptureCli, WritesAnOptionsFileThatLoadsADatabaseAtStart) {
  TempDir dir;
  Options options;
  // Distinctive values are stored first, so that the checks below can tell settings kept from the
  // file apart from settings reset to defaults.
  options.LeastAmount = 1234;
  options.LogDirectory.Set("/captures/");
  ModemOptions modem;
  modem.Speed = 5;
  ASSERT_EQ(SaveOptionsFile(RealFileSystem(), dir.File(kOptionsFileName), options, modem).status,
            OptionsFileStatus::kOk);

  CliRun run = Cli({"options-autoload", dir.path(), "demo.dtb"});
  ASSERT_EQ(run.code, 0) << run.err;
  EXPECT_EQ(ReadFileBytes(dir.File(kOptionsFileName)).size(), kOptionsFileSize);
  Options read;
  ModemOptions readModem;
  ASSERT_EQ(LoadOptionsFile(RealFileSystem(), dir.File(kOptionsFileName), read, readModem).status,
            OptionsFileStatus::kOk);
  // The mask ignores the other option flags: only the autoload bit has to be set.
  EXPECT_EQ(read.OptionFlags & kOptDatabaseAutoLoad, kOptDatabaseAutoLoad);
  EXPECT_EQ(read.AutoLoadFile.Str(), "demo.dtb");
  EXPECT_EQ(read.LeastAmount, 1234) << "the other settings are kept";
  EXPECT_EQ(read.LogDirectory.Str(), "/captures/");
  EXPECT_EQ(readModem.Speed, 5);

  // With no options file in the directory, the command must write a complete one of the full size.
  TempDir fresh;
  ASSERT_EQ(Cli({"options-autoload", fresh.path(), "demo.dtb"}).code, 0);
  EXPECT_EQ(ReadFileBytes(fresh.File(kOptionsFileName)).size(), kOptionsFileSize);

  // The name has 15 characters, over the limit of 12, while demo.dtb has 8.
  CliRun tooLong = Cli({"options-autoload", fresh.path(), "a-long-name.dtb"});
  EXPECT_EQ(tooLong.code, 1);
  EXPECT_NE(tooLong.err.find("longer than 12 characters"), std::string::npos) << tooLong.err;
}

// A lock held per open file lets this process stand for the other program.
TEST(CaptureCli, AWriterWaitsForAnotherThenRefusesAndChangesNothing) {
  TempDir dir;
  const std::string db = dir.File("u.dtb");
  ASSERT_EQ(Cli({"new", db, "--sectors", "1000", "--ports", "1000"}).code, 0);
  const std::string before = ReadFileBytes(db);
  // Held in a variable for the whole test, because the commands below must all meet a lock that is
  // still taken.
  const LockAttempt other = RealFileSystem().TryLock(db);
  ASSERT_EQ(other.status, LockStatus::kLocked);
  for (const char* command : {"evaluate-log", "evaluate-cim"}) {
    // The clock is handed to RunCli and records the sleeps asked of it, which is how the test can
    // see that the command waited before giving up.
    test::ManualClock clock;
    std::ostringstream out;
    std::ostringstream err;
    EXPECT_EQ(RunCli({command, db, kSession}, out, err, RealFileSystem(), clock), 1);
    EXPECT_EQ(err.str(), "nvq-cli: " + db + ": is being changed by another program\n");
    EXPECT_FALSE(clock.sleeps.empty()) << "it waited a moment first";
  }
  test::ManualClock clock;
  std::ostringstream out;
  std::ostringstream err;
  EXPECT_EQ(RunCli({"new", db}, out, err, RealFileSystem(), clock), 1);
  EXPECT_EQ(ReadFileBytes(db), before);
  EXPECT_EQ(Cli({"info", db}).code, 0) << "reading needs no lock";
}

}  // namespace
}  // namespace nvq
