/*
 * Checks how a print command is split into words, started and judged. The first tests use a fake
 * runner that records the words and the input and returns a prepared answer; PrintCommandTest
 * starts real processes with small shell scripts. The words go to the program without a shell in
 * between, so the scripts are run by naming /bin/sh in the command.
 */
#include "trade/pairs_printer.h"

#include <gtest/gtest.h>

#include "support/temp_dir.h"
#include "support/universe_fixture.h"
#include "trade/fake_runner.h"
#include "trade/pair_lines.h"
#include "trade/recording_feedback.h"

namespace nvq {
namespace {

using test::FakeRunner;
using test::TempDir;
using test::Universe;

// Quotes do not group: 'a b' falls into the two words 'a and b'. An empty or blank command gives
// no words at all.
TEST(SplitCommandWords, BlanksSeparateAndNothingElseIsSpecial) {
  struct Case {
    std::string command;
    std::vector<std::string> words;
  };
  const Case cases[] = {
      {"lp", {"lp"}},
      {"  lp  -d  office ", {"lp", "-d", "office"}},
      {"lpr\t-P\tdesk", {"lpr", "-P", "desk"}},
      {"lp 'a b' $HOME *.txt ;rm", {"lp", "'a", "b'", "$HOME", "*.txt", ";rm"}},
      {"", {}},
      {"   ", {}},
  };
  for (const Case& c : cases) EXPECT_EQ(SplitCommandWords(c.command), c.words) << c.command;
}

TEST(PairsPrinter, HandsThePrintoutToTheCommand) {
  Universe u(1000, 1000);
  u.Port(10, 1, -1500, -2000, 2500);
  u.Port(20, 2, -100, 200, -300);
  // The printout is made from the text lines in the store, so they have to be built before
  // printing.
  BuildPairLines(u.store(), {PairEntry{10, 20, 0}}, false, 0);

  FakeRunner runner;
  runner.answer.started = true;
  runner.answer.exited = true;
  runner.answer.exitCode = 0;
  PairsPrinter printer(runner, "lp -d desk");
  test::RecordingFeedback feedback;
  const PrintResult result = printer.PrintPairs(u.store(), 1, 0, feedback);
  EXPECT_TRUE(result.ok()) << result.reason;
  EXPECT_EQ(runner.words, (std::vector<std::string>{"lp", "-d", "desk"}));
  EXPECT_EQ(runner.input, PairsPrintout(u.store(), 1, 0));
  // The second entry is written when the status box is destroyed, so it proves that the box is
  // gone once PrintPairs has returned.
  EXPECT_EQ(feedback.log, (std::vector<std::string>{"status \003Printing...", "end status"}));
}

TEST(PairsPrinter, FailuresAreReported) {
  struct Case {
    const char* what;
    ProcessResult answer;
    std::string reason;
  };
  ProcessResult notStarted;
  notStarted.error = "No such file or directory";
  // The newline that ends the error output must not appear in the reason.
  ProcessResult failed{true, true, 1, 0, "", "lp: Error - no default destination available.\n"};
  ProcessResult killed{true, false, -1, 9, "", ""};
  // Exit code 0 is not enough for success: a filled error text still makes the printing fail.
  ProcessResult stoppedReading{true, true, 0, 0, "it stopped reading its input", ""};
  const Case cases[] = {
      {"not started", notStarted,
       "Printing failed: lp could not be started: No such file or directory"},
      {"exit code", failed,
       "Printing failed: lp failed with exit code 1 (lp: Error - no default destination "
       "available.)"},
      {"signal", killed, "Printing failed: lp was ended by signal 9"},
      {"input not taken", stoppedReading, "Printing failed: lp: it stopped reading its input"},
  };
  for (const Case& c : cases) {
    FakeRunner runner;
    runner.answer = c.answer;
    PairsPrinter printer(runner, "lp");
    const PrintResult result = printer.PrintText("text\n");
    EXPECT_FALSE(result.ok()) << c.what;
    EXPECT_EQ(result.reason, c.reason) << c.what;
  }

  FakeRunner runner;
  // Two blanks split into no words, so the printer has to answer by itself and the runner's count
  // stays 0.
  PairsPrinter unset(runner, "  ");
  const PrintResult result = unset.PrintText("text\n");
  EXPECT_FALSE(result.ok());
  EXPECT_EQ(result.reason, "Printing failed: no print command is set ([print] command).");
  EXPECT_EQ(runner.runs, 0);
}

// The real runner with a small script as the print command.
class PrintCommandTest : public ::testing::Test {
 protected:
  // The path becomes part of a command that is split at blanks, so it must not contain one. The
  // callers run it through /bin/sh, so the file needs no execute permission.
  std::string Script(const std::string& name, const std::string& body) {
    const std::string path = dir_.File(name);
    test::WriteFileBytes(path, "#!/bin/sh\n" + body);
    return path;
  }
  TempDir dir_;
};

TEST_F(PrintCommandTest, ScriptReceivesThePrintoutAndItsArguments) {
  // The script writes its arguments, each followed by a bar, to a file beside the output and then
  // copies its input. The * arrives as it is, because nothing expands it on the way.
  const std::string script =
      Script("print.sh", "printf '%s|' \"$@\" > \"$1.args\"\ncat > \"$1\"\n");
  const std::string out = dir_.File("printed.txt");
  std::string big;
  // 5000 lines of 61 bytes make 305000 bytes, so the runner has to go on feeding the script while
  // it reads.
  for (int k = 0; k < 5000; ++k) big += std::string(60, 'x') + "\n";  // more than a pipe holds
  PairsPrinter printer(RealProcessRunner(), "/bin/sh " + script + " " + out + " *");
  const PrintResult result = printer.PrintText(big);
  EXPECT_TRUE(result.ok()) << result.reason;
  EXPECT_EQ(test::ReadFileBytes(out), big);
  EXPECT_EQ(test::ReadFileBytes(out + ".args"), out + "|*|");
}

TEST_F(PrintCommandTest, FailingCommandsAreReported) {
  // The script reads all its input first, so the failure reported is its exit code 3 and not input
  // left unread.
  const std::string failing =
      Script("fail.sh", "cat > /dev/null\necho 'printer on fire' >&2\nexit 3\n");
  PrintResult result = PairsPrinter(RealProcessRunner(), "/bin/sh " + failing).PrintText("x\n");
  EXPECT_FALSE(result.ok());
  EXPECT_EQ(result.reason, "Printing failed: /bin/sh failed with exit code 3 (printer on fire)");

  result = PairsPrinter(RealProcessRunner(), dir_.File("no-such-printer")).PrintText("x\n");
  EXPECT_FALSE(result.ok());
  EXPECT_NE(result.reason.find("could not be started"), std::string::npos) << result.reason;

  // A command that never reads its input must not take the program down with it.
  std::string big(1 << 20, 'x');
  // The script ends with exit code 0, yet the megabyte cannot be delivered, and that counts as a
  // failure. On POSIX systems writing to a pipe nobody reads raises SIGPIPE, which ends the
  // writing process by default.
  result =
      PairsPrinter(RealProcessRunner(), "/bin/sh " + Script("deaf.sh", "exit 0\n")).PrintText(big);
  EXPECT_FALSE(result.ok());
  EXPECT_NE(result.reason.find("stopped reading"), std::string::npos) << result.reason;
}

}  // namespace
}  // namespace nvq
