/*
 * Runs nvq-cli commands through Cli(), which gives back the exit code, the output and the error
 * text, and compares these with exact strings and with the files left on disk. The tests that
 * touch files make a temporary directory of their own, so nothing carries over from one test to
 * another. Within a test the runs often build on each other: a first command creates the database
 * and later ones read it, so their order matters. One test goes around the argument list and asks
 * a CliContext for a store directly, with its own output streams.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "cli/cli_context.h"
#include "support/cli_run.h"
#include "support/temp_dir.h"

namespace nvq {
namespace {

using test::TempDir;

using test::Cli;
using test::CliRun;

TEST(CliDatabase, NewThenInfo) {
  TempDir dir;
  const std::string db = dir.File("u.dtb");
  CliRun created = Cli({"new", db, "--sectors", "1000", "--ports", "1000"});
  ASSERT_EQ(created.code, 0) << created.err;
  // The sizes checked here fit 14 bytes for each sector plus 12 more: 12 + 1000 * 14 = 14012,
  // whatever the room for ports.
  EXPECT_EQ(test::ReadFileBytes(db).size(), 14012u);

  CliRun info = Cli({"info", db});
  ASSERT_EQ(info.code, 0) << info.err;
  EXPECT_EQ(info.out,
            "Total Sectors :  1000\n"
            "Max Ports     :  1000\n"
            "Known Sectors :     0 (0.00%)\n"
            "Mapped Sectors:     0 (0.00%)\n"
            "Ports         :     0\n"
            "Areas         :     0\n");

  // Without --sectors the universe has 5000 sectors: 12 + 5000 * 14 = 70012 bytes.
  EXPECT_EQ(Cli({"new", dir.File("big.dtb")}).code, 0);
  EXPECT_EQ(test::ReadFileBytes(dir.File("big.dtb")).size(), 70012u);
}

TEST(CliDatabase, RefusedPagesAreReportedAndGiveNoUniverse) {
  std::ostringstream out;
  std::ostringstream err;
  CliContext context(out, err, RealFileSystem());
  context.ems = EmsPageService(true, 2);
  // The refusal has to show in three places at once: a null store for the caller, one prefixed
  // line on the error stream, and an exit code of 1 kept in the context.
  EXPECT_EQ(context.NewStore(), nullptr);
  EXPECT_EQ(err.str(), "nvq-cli: Not enough EMS available!\n");
  EXPECT_EQ(context.exitCode, 1);
  EXPECT_EQ(out.str(), "");
}

TEST(CliDatabase, ErrorsNameTheFileAndWriteNothing) {
  TempDir dir;
  CliRun missing = Cli({"info", dir.File("none.dtb")});
  EXPECT_EQ(missing.code, 1);
  EXPECT_EQ(missing.err, "nvq-cli: " + dir.File("none.dtb") + ": No such file or directory\n");
  EXPECT_EQ(missing.out, "");

  test::WriteFileBytes(dir.File("junk.dtb"), "hello");
  CliRun junk = Cli({"info", dir.File("junk.dtb")});
  EXPECT_EQ(junk.code, 1);
  EXPECT_NE(junk.err.find("junk.dtb: not a database"), std::string::npos) << junk.err;

  // This device never ends, so the command must stop at its size limit; reading to the end of the
  // file would hang the test.
  CliRun device = Cli({"info", "/dev/zero"});
  EXPECT_EQ(device.code, 1);
  EXPECT_EQ(device.err, "nvq-cli: /dev/zero: not a database (larger than 100087 bytes)\n");

  CliRun badSize = Cli({"new", dir.File("x.dtb"), "--sectors", "1500"});
  EXPECT_EQ(badSize.code, 1);
  EXPECT_FALSE(RealFileSystem().FileSize(dir.File("x.dtb")).has_value());

  CliRun noDir = Cli({"new", dir.File("no/dir/x.dtb")});
  EXPECT_EQ(noDir.code, 1);
  EXPECT_NE(noDir.err.find("cannot be saved"), std::string::npos) << noDir.err;

  EXPECT_EQ(Cli({}).code, 1);
}

TEST(CliDatabase, ADtbFileTakesOnlyItsOwnSizes) {
  TempDir dir;
  struct Case {
    std::vector<std::string> args;
    std::string err;  // empty: CLI11's own refusal of the number
  };
  const std::string db = dir.File("big.dtb");
  const std::string why =
      "nvq-cli: " + db +
      ": a .dtb file holds 1000, 2000, 3000, 4000 or 5000 sectors and room for 1000 or 2000 "
      "ports, not ";
  // The 2500 and 30000 cases give no --ports, and their messages show the default of 2000. The
  // evaluate-log case names a log that does not exist, yet expects the size message, so the size
  // has to be checked before the log is opened.
  const std::vector<Case> cases = {
      {{"new", db, "--sectors", "20000", "--ports", "8000"},
       why + "20000 sectors and room for 8000 ports\n"},
      {{"new", db, "--sectors", "2500"}, why + "2500 sectors and room for 2000 ports\n"},
      {{"evaluate-log", db, "--sectors", "30000", dir.File("none.log")},
       why + "30000 sectors and room for 2000 ports\n"},
      {{"new", db, "--sectors", "32768"}, ""},
      {{"new", db, "--ports", "30001"}, ""},
  };
  for (const Case& c : cases) {
    CliRun run = Cli(c.args);
    // The failure text reads the third argument, so a new case needs at least three.
    EXPECT_EQ(run.code, 1) << c.args[2];
    if (!c.err.empty()) {
      EXPECT_EQ(run.err, c.err);
    }
    // All cases share one path, so a file left behind by one of them would fail the later ones
    // too.
    EXPECT_FALSE(RealFileSystem().FileSize(db).has_value()) << run.err;
  }
}

// A universe of five-digit sectors end to end: a CIM report with wide lines, then what the
// commands print of it.
TEST(CliDatabase, FiveDigitSectorsFromTheReportToEveryList) {
  TempDir dir;
  const std::string db = dir.File("big.nvqdb");
  ASSERT_EQ(Cli({"new", db, "--sectors", "30000", "--ports", "8000"}).code, 0);
  test::WriteFileBytes(dir.File("cim.txt"),
                       "Computer command [TL=01:58:12]:[1] (?=Help)? : \n"
                       "21068 13457 100 29999\n"
                       "13457 21068 13458\n"
                       "13458 13457\n"
                       " 100 21068 29999\n"
                       "29999   100\n"
                       "\n"
                       ": \n"
                       "21068 - 2430 100%   1910  86% - 1260  61%\n"
                       "13458   2430 100% - 1910  86%   1260  61%\n"
                       "\n"
                       ": ENDINTERROG\n");
  // A dash before an amount marks a product the port buys: 21068 has dashes on the first and
  // third, which gives BSB, and 13458 only on the second, which gives SBS.
  CliRun cim = Cli({"evaluate-cim", db, dir.File("cim.txt")});
  ASSERT_EQ(cim.code, 0) << cim.err;
  EXPECT_EQ(cim.out, "");

  EXPECT_EQ(Cli({"display", db, "21068"}).out,
            "Sector  : 21068 in uncharted space.\n"
            "Ports   : Class 2 (BSB)\n"
            "Warps to Sector(s) : 13457 - 100 - 29999\n");
  const std::string sectors = Cli({"dump", "sectors", db}).out;
  EXPECT_NE(sectors.find("\n 13458   13457                               SBS\n"),
            std::string::npos);
  EXPECT_NE(sectors.find("\n 21068   13457   100 29999                   BSB\n"),
            std::string::npos);
  // Only 21068 has more than two warps, so both runs start there. The first comes back to it,
  // since 100 and 29999 both connect to 21068; the second ends at the dead end 13458.
  EXPECT_EQ(Cli({"tunnels", db}).out,
            "-->21068 ->  100 ->29999 <-(21068)\n"
            "-->21068 ->13457 ->13458\n");
  // The warps are one-way: 29999 leads only to 100, so the path is 29999, 100, 21068, 13457,
  // 13458, which is 4 warps.
  EXPECT_EQ(Cli({"next-port", db, "--start", "29999", "--classes", "SBS"}).out,
            "A port of the specified class was\n"
            "found at a distance of 4 warps\n"
            "in Sector 13458.\n");
}

TEST(CliDatabase, NewRefusesAnExistingFileUnlessForced) {
  TempDir dir;
  const std::string db = dir.File("u.dtb");
  // The old content is not even a database, so the refusal rests on the file being there and not
  // on what it holds.
  test::WriteFileBytes(db, "precious");
  CliRun refused = Cli({"new", db, "--sectors", "1000"});
  EXPECT_EQ(refused.code, 1);
  EXPECT_EQ(refused.err, "nvq-cli: " + db + ": already exists; use --force to replace it\n");
  EXPECT_EQ(test::ReadFileBytes(db), "precious");
  CliRun forced = Cli({"new", db, "--sectors", "1000", "--ports", "1000", "--force"});
  EXPECT_EQ(forced.code, 0) << forced.err;
  EXPECT_EQ(test::ReadFileBytes(db).size(), 14012u);
}

TEST(CliMessages, VersionUnknownCommandsAndThePrefixOfEveryMessage) {
  CliRun version = Cli({"--version"});
  EXPECT_EQ(version.code, 0);
  EXPECT_EQ(version.out, "nvq-cli 0.93\n");
  struct Case {
    std::vector<std::string> args;
    std::string err;  // empty: any message that starts with "nvq-cli: "
  };
  const std::vector<Case> cases = {
      {{"bogus"}, "nvq-cli: 'bogus' is not a command; see nvq-cli --help\n"},
      {{"bogus", "x.dtb"}, "nvq-cli: 'bogus' is not a command; see nvq-cli --help\n"},
      {{}, ""},
      {{"--bogus"}, ""},
      {{"info"}, ""},
      {{"display", "x.dtb", "abc"}, ""},
  };
  for (const Case& c : cases) {
    CliRun run = Cli(c.args);
    EXPECT_EQ(run.code, 1);
    if (c.err.empty()) {
      EXPECT_TRUE(run.err.starts_with("nvq-cli: ")) << run.err;
      // The first line break must be the last character, which proves a single line. The prefix
      // check above is needed as well: for an empty text both sides here would be the same huge
      // value.
      EXPECT_EQ(run.err.find('\n'), run.err.size() - 1) << "one line: " << run.err;
    } else {
      EXPECT_EQ(run.err, c.err);
    }
    EXPECT_EQ(run.out, "");
  }
}

}  // namespace
}  // namespace nvq
