/*
 * Runs the command line program's display and tunnels commands on a database file and checks exit
 * code, output and error text. SetUp builds a universe in memory and saves it, and each Cli call
 * gets only the path, so whatever is printed has been through the file.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "support/cli_run.h"
#include "support/temp_dir.h"
#include "support/universe_fixture.h"
#include "universe/database_file.h"

namespace nvq {
namespace {

using test::TempDir;
using test::Universe;

using test::Cli;
using test::CliRun;

class CliNavigation : public ::testing::Test {
 protected:
  void SetUp() override {
    Universe u(1000, 1000);
    u.Warps(10, {11});
    u.Warps(11, {10, 12});
    // The warps of 12 are written as unexplored, but the port added below marks the sector as
    // explored. That is why display shows no note about it, while 13 and 14, never recorded, stand
    // in parentheses.
    u.Warps(12, {11, 13, 14}, /*explored=*/false);
    u.Warps(20, {21}, /*explored=*/false);
    u.Warps(21, {20, 22, 23});
    u.Port(12, 5);
    u->AddSectorToArea(12, "The Void");
    ASSERT_TRUE(SaveDatabase(RealFileSystem(), db_, u.store()).ok());
  }

  TempDir dir_;
  // Initialised from dir_, so it has to stay declared after it.
  std::string db_ = dir_.File("u.dtb");
};

TEST_F(CliNavigation, DisplayPrintsTheDialogLines) {
  const CliRun run = Cli({"display", db_, "12"});
  ASSERT_EQ(run.code, 0) << run.err;
  EXPECT_EQ(run.out,
            "Sector  :   12 in The Void.\n"
            "Ports   : Class 5 (SBS)\n"
            "Warps to Sector(s) : 11 - (13) - (14)\n");
  // A sector inside the universe about which nothing is known is an answer on the normal output,
  // unlike a number out of range.
  EXPECT_EQ(Cli({"display", db_, "999"}).out, "No information available.\n");
}

TEST_F(CliNavigation, TunnelsWithTheirOptions) {
  const CliRun standard = Cli({"tunnels", db_});
  ASSERT_EQ(standard.code, 0) << standard.err;
  // Depth counts the sectors of a tunnel. By default the line with three is shown and 21 -> 20
  // with two is not; a minimum of 4 leaves nothing.
  EXPECT_EQ(standard.out, "-->   12 ->   11 ->   10\n");
  EXPECT_EQ(Cli({"tunnels", db_, "--min-depth", "2"}).out,
            "-->   12 ->   11 ->   10\n"
            "-->   21 ->   20\n");
  // Sector 20, the dead end of the second tunnel, is unexplored, so this option drops its line.
  EXPECT_EQ(Cli({"tunnels", db_, "--min-depth", "2", "--known-only"}).out,
            "-->   12 ->   11 ->   10\n");
  EXPECT_EQ(Cli({"tunnels", db_, "--min-depth", "4"}).out, "");
}

TEST_F(CliNavigation, ErrorsNameTheFileAndPrintNothingElse) {
  struct Case {
    std::vector<std::string> args;
    std::string err;
  };
  // The numbers lie one step outside each limit: 0 and 1001 for sectors, 0 and 21 for the depth.
  const Case cases[] = {
      {{"display", db_, "0"}, "nvq-cli: display: sector 0 is outside 1..1000\n"},
      {{"display", db_, "1001"}, "nvq-cli: display: sector 1001 is outside 1..1000\n"},
      {{"tunnels", db_, "--min-depth", "0"},
       "nvq-cli: tunnels: minimum tunnel depth 0 is outside 1..20\n"},
      {{"tunnels", db_, "--min-depth", "21"},
       "nvq-cli: tunnels: minimum tunnel depth 21 is outside 1..20\n"},
      {{"tunnels", dir_.File("none.dtb")},
       "nvq-cli: " + dir_.File("none.dtb") + ": No such file or directory\n"},
  };
  for (const Case& c : cases) {
    const CliRun run = Cli(c.args);
    EXPECT_EQ(run.code, 1) << c.err;
    EXPECT_EQ(run.err, c.err);
    EXPECT_EQ(run.out, "") << c.err;
  }
  const CliRun notANumber = Cli({"display", db_, "twelve"});
  EXPECT_EQ(notANumber.code, 1);
  EXPECT_EQ(notANumber.out, "");
  // Only the mention of the typed word is checked, which leaves the wording of the message free.
  EXPECT_NE(notANumber.err.find("twelve"), std::string::npos) << notANumber.err;
}

}  // namespace
}  // namespace nvq
