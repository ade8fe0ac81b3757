/*
 * Runs the pairs and next-port commands on a small saved database and compares exit code, output
 * and error text with what is expected. The fixture writes a new database file for each test, and
 * the tests pass its path to Cli() as a user would. Expected distances follow from the warps
 * linked in SetUp, so a changed link or port also changes the expected texts.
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

// Two pairs of pairing 0, one with small amounts, and ports of every class near sector 1.
class CliTradeTest : public ::testing::Test {
 protected:
  // The links form the chain 40 - 30 - 1 - 2 - 10 - 20. Counted from sector 1, port 30 is 1 warp
  // away, 40 and 10 are 2, and 20 is 3. The pair 10 and 20 has large amounts, the pair 30 and 40
  // only 100 each.
  void SetUp() override {
    Universe u(1000, 1000);
    u.Port(10, 1, -1500, -2100, 2500, 100);
    u.Port(20, 2, -900, 2200, -2600, 100);
    u.Port(30, 1, -100, -100, 100);
    u.Port(40, 4, 100, 100, -100);
    u.Link(10, 20);
    u.Link(30, 40);
    u.Link(1, 30);
    u.Link(1, 2);
    u.Link(2, 10);
    ASSERT_TRUE(SaveDatabase(RealFileSystem(), db_, u.store()).ok());
  }
  TempDir dir_;
  // Declared after dir_ because its initial value needs the directory.
  std::string db_ = dir_.File("u.dtb");
};

TEST_F(CliTradeTest, Pairs) {
  CliRun sorted = Cli({"pairs", db_, "--pairing", "0", "--no-filter"});
  ASSERT_EQ(sorted.code, 0) << sorted.err;
  // The nearer pair comes first. The bracketed numbers match the warps from sector 1 to the port
  // named first: 2 to sector 40, 3 to sector 20.
  EXPECT_EQ(sorted.out,
            "(  100/  100/ -100)    40 -   30  ( -100/ -100/  100)   [ 2]\n"
            "( -900/ 2200/-2600)    20 -   10  (-1500/-2100/ 2500)*  [ 3]\n");

  CliRun filtered = Cli({"pairs", db_, "--pairing", "0", "--least", "2000", "--no-sort"});
  ASSERT_EQ(filtered.code, 0) << filtered.err;
  // Organics and equipment of 10 and 20 are all at least 2100 and pass the limit; the amounts of
  // 100 do not. Without sorting there is no distance column.
  EXPECT_EQ(filtered.out, "( -900/ 2200/-2600)    20 -   10  (-1500/-2100/ 2500)*\n");

  // From sector 10, port 20 is 1 warp away. The small pair is missing although no --least is
  // given.
  CliRun fromElsewhere = Cli({"pairs", db_, "--pairing", "0", "--start", "10"});
  ASSERT_EQ(fromElsewhere.code, 0) << fromElsewhere.err;
  EXPECT_EQ(fromElsewhere.out, "( -900/ 2200/-2600)    20 -   10  (-1500/-2100/ 2500)*  [ 1]\n");

  // Finding no pair is a success with empty output.
  CliRun none = Cli({"pairs", db_, "--pairing", "2"});
  ASSERT_EQ(none.code, 0) << none.err;
  EXPECT_EQ(none.out, "");
}

TEST_F(CliTradeTest, PairsPrintout) {
  CliRun print = Cli({"pairs", db_, "--pairing", "0", "--no-filter", "--no-sort", "--print"});
  ASSERT_EQ(print.code, 0) << print.err;
  EXPECT_EQ(print.out,
            "CROSSPORTS: Organics <-> Equipment\n"
            "==================================\n"
            "( -900/ 2200/-2600)    20 -   10  (-1500/-2100/ 2500)*      \n"
            "(  100/  100/ -100)    40 -   30  ( -100/ -100/  100)       \n");
}

TEST_F(CliTradeTest, NextPort) {
  struct Case {
    std::vector<std::string> choice;
    std::string out;
  };
  const std::string found = "A port of the specified class was\n";
  // Sector 30 beats the other BBS port, 10, by one warp. Sector 40 is SSB, so it sells fuel and
  // buys equipment, and it is nearer than 20. Class names are accepted in lower case and with a
  // space after the comma, and a search without a result still exits with 0.
  const Case cases[] = {
      {{"--classes", "BBS"}, found + "found at a distance of 1 warps\nin Sector 30.\n"},
      {{"--classes", "ssb, bsb"}, found + "found at a distance of 2 warps\nin Sector 40.\n"},
      {{"--buy", "equipment"}, found + "found at a distance of 2 warps\nin Sector 40.\n"},
      {{"--sell", "Fuel"}, found + "found at a distance of 2 warps\nin Sector 40.\n"},
      {{"--classes", "BBB,SSS"}, "\nCould not find any port of\nthat class.\n"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> args = {"next-port", db_, "--start", "1"};
    args.insert(args.end(), c.choice.begin(), c.choice.end());
    CliRun run = Cli(args);
    EXPECT_EQ(run.code, 0) << c.choice[1] << ": " << run.err;
    EXPECT_EQ(run.out, c.out) << c.choice[1];
  }
}

TEST_F(CliTradeTest, Errors) {
  const std::string missing = dir_.File("none.dtb");
  struct Case {
    std::vector<std::string> args;
    std::string err;  // the whole message, or a part of it when it comes from the parser
    bool whole;
  };
  // Several rows sit just outside a limit: sectors 0 and 1001 of 1000, pairing 3, and 2001 where
  // the Pairs test passes 2000. For next-port, giving no choice of port and giving two are both
  // refused.
  const Case cases[] = {
      {{"pairs", missing, "--pairing", "0"},
       "nvq-cli: " + missing + ": No such file or directory\n",
       true},
      {{"next-port", missing, "--start", "1", "--buy", "fuel"},
       "nvq-cli: " + missing + ": No such file or directory\n",
       true},
      {{"pairs", db_, "--pairing", "0", "--start", "1001"},
       "nvq-cli: pairs: start sector 1001 is not in 1..1000\n",
       true},
      {{"next-port", db_, "--start", "0", "--buy", "fuel"},
       "nvq-cli: next-port: start sector 0 is not in 1..1000\n",
       true},
      {{"pairs", db_, "--pairing", "3"}, "--pairing", false},
      {{"pairs", db_}, "--pairing", false},
      {{"pairs", db_, "--pairing", "0", "--least", "2001"}, "--least", false},
      {{"next-port", db_, "--start", "1"}, "nvq-cli: ", false},
      {{"next-port", db_, "--start", "1", "--buy", "fuel", "--sell", "fuel"}, "nvq-cli: ", false},
      {{"next-port", db_, "--start", "1", "--buy", "water"}, "--buy", false},
      {{"next-port", db_, "--start", "1", "--classes", "BBS,XYZ"},
       "\"XYZ\" is not a port class",
       false},
  };
  for (const Case& c : cases) {
    CliRun run = Cli(c.args);
    const std::string shown = c.args.size() > 2 ? c.args[2] : c.args[0];
    EXPECT_EQ(run.code, 1) << run.err;
    // A failed command must leave standard output empty, so its message goes to the error text
    // alone.
    EXPECT_EQ(run.out, "") << run.err;
    if (c.whole) {
      EXPECT_EQ(run.err, c.err);
    } else {
      EXPECT_NE(run.err.find(c.err), std::string::npos) << run.err;
    }
  }
}

}  // namespace
}  // namespace nvq
