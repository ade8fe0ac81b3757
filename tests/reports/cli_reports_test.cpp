/*
 * Runs the command line program's dump command on a database file and compares output, error text
 * and exit code with literal strings. The fixture builds a small universe in memory and saves it
 * to a temporary directory before each test, so the data passes through a real file on its way to
 * the rows. The expected rows end without padding: a sector with neither warps nor port is its
 * bare number.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "support/cli_run.h"
#include "support/temp_dir.h"
#include "support/universe_fixture.h"
#include "universe/database_file.h"
#include "universe/text_helpers.h"

namespace nvq {
namespace {

using test::TempDir;
using test::Universe;

using test::Cli;
using test::CliRun;

// A sector row with the class column, as printed.
std::string WithClass(std::string numberAndWarps, const std::string& classText) {
  numberAndWarps.resize(38, ' ');
  return numberAndWarps + classText;
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

class CliDump : public ::testing::Test {
 protected:
  void SetUp() override {
    Universe u(1000, 1000);
    u.Warps(1, {2, 3});
    u.Warps(2, {1}, /*explored=*/false);
    u.Port(1, 3, 100, -200, -300, 90);
    u.Port(500, 7, 1000, 2000, 3000, 10);
    // Sectors 10, 20 and so on to 250 make 25 members, more than the 13 an area's row shows, so
    // this area tests the cut.
    for (long s = 1; s <= 25; ++s) u->AddSectorToArea(s * 10, "Crowded Space");
    u->AddSectorToArea(7, "Quiet");
    ASSERT_TRUE(SaveDatabase(RealFileSystem(), db_, u.store()).ok());
  }

  // Stands before db_ because members are initialised in declaration order and db_ takes its path
  // from here.
  TempDir dir_;
  std::string db_ = dir_.File("u.dtb");
};

TEST_F(CliDump, SectorsEveryRowWithoutTrailingBlanks) {
  const CliRun run = Cli({"dump", "sectors", db_});
  ASSERT_EQ(run.code, 0) << run.err;
  const auto lines = Lines(run.out);
  ASSERT_EQ(lines.size(), 1000u);
  EXPECT_EQ(lines[0], WithClass("    1      2    3", "SBB"));
  EXPECT_EQ(lines[1], "    2      1");
  EXPECT_EQ(lines[2], "    3");
  EXPECT_EQ(lines[499], WithClass("  500", "SSS"));
  EXPECT_EQ(lines[999], " 1000");
}

TEST_F(CliDump, PortsAndAreasAsTheWindowsShowThem) {
  const CliRun ports = Cli({"dump", "ports", db_});
  ASSERT_EQ(ports.code, 0) << ports.err;
  EXPECT_EQ(ports.out,
            "    1     100  90%  -200  90%  -300  90%\n"
            "  500    1000  10%  2000  10%  3000  10%\n");

  const CliRun areas = Cli({"dump", "areas", db_});
  ASSERT_EQ(areas.code, 0) << areas.err;
  // Two blanks, then 13 numbers of five places each, 10 to 130; the other 12 members are not
  // printed.
  std::string members = "  ";
  for (long s = 1; s <= 13; ++s) members += IntToText(s * 10, 5);
  EXPECT_EQ(areas.out, "( 1) Crowded Space\n" + members + "\n( 2) Quiet\n      7\n");
}

TEST_F(CliDump, ErrorsNameTheFile) {
  const CliRun missing = Cli({"dump", "ports", dir_.File("none.dtb")});
  EXPECT_EQ(missing.code, 1);
  EXPECT_EQ(missing.err, "nvq-cli: " + dir_.File("none.dtb") + ": No such file or directory\n");
  EXPECT_EQ(missing.out, "");

  // Without a kind the path takes its place, which must fail and leave standard output empty.
  const CliRun noKind = Cli({"dump", db_});
  EXPECT_EQ(noKind.code, 1);
  EXPECT_EQ(noKind.out, "");
}

}  // namespace
}  // namespace nvq
