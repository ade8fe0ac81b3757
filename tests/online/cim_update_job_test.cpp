/*
 * Drives the CIM update job through a scripted session: a test supplies prompts and replies, runs
 * passes, then compares the keys sent, the spool file, the status texts and the universe. The job
 * gets to the computer prompt, writes a heading to the spool, sends the CIM sequence and copies
 * the reply until the prompt returns. Evaluation follows the copying, so a failed write leaves the
 * universe as it was.
 */
#include "online/cim_update_job.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "capture/capture_test_support.h"
#include "online/scripted_session.h"

namespace nvq::test {
namespace {

constexpr std::string_view kCommand = "Command [TL=00:00:00]:[1] (?=Help)? : ";
// Stops after the help mark, without the colon that kCommand has, so CimReply adds ": " where the
// game prints it.
constexpr std::string_view kComputer = "Computer command [TL=00:00:00]:[1] (?=Help)? ";
// The x after \xb5 is no hex digit, so the escape ends there and x, y and z are bytes of their
// own.
constexpr std::string_view kSequence = "\xb0\xb1\xb2\xb3\xb4\xb5xyz";

// What the game answers to "c" and the CIM sequence: the sector 1 line twice in a row.
std::string CimReply() {
  return "c\r\n" + std::string(kComputer) + ": \r\n   1    2    3\r\n   1    2    3\r\n" +
         "   2    1\r\n\r\n: \r\n   2 - 2430 100%   1910  86% - 1260  61%\r\n\r\n" +
         ": ENDINTERROG\r\n" + std::string(kComputer);
}

TEST(CimUpdateJob, TypesAheadSpoolsEveryNewLineOnceAndEvaluatesTheSpool) {
  ScriptedSession s(1);
  // This text is absent from the spool compared below: the job has to start the file over, not
  // append to it.
  s.fs.Add("/nvq/spool", "the spool of an earlier update\n");
  s.Feed(kCommand);
  s.Pass();
  EXPECT_EQ(s.TakeSent(), "c" + std::string(kSequence))
      << "the command prompt holds \"(?=Help)?\": the sequence follows in the same pass";
  s.Receive(CimReply());
  s.Run();
  EXPECT_EQ(s.Step, OnlineJobContext::kStepFinished);
  EXPECT_EQ(s.TakeSent(), "");
  // The heading has no line end of its own, so the command prompt and the echoed c follow it on
  // the same line. The prompt that ends the reply is left out.
  EXPECT_EQ(s.fs.files["/nvq/spool"].bytes,
            "Computer command [TL=xx:xx:xx]:[xxxx] (?=Help)? "
            "Command [TL=00:00:00]:[1] (?=Help)? : c\n"
            "Computer command [TL=00:00:00]:[1] (?=Help)? : \n"
            "   1    2    3\n"
            "   2    1\n"
            "\n"
            ": \n"
            "   2 - 2430 100%   1910  86% - 1260  61%\n"
            "\n"
            ": ENDINTERROG\n");
  EXPECT_EQ(s.statuses, (std::vector<std::string>{
                            "Activating Ship Computer", "Init Computer Interrogration Mode (CIM)",
                            "Reading data from Computer Interrogration Mode",
                            "Evaluating captured data", "CIM successfully terminated"}));
  EXPECT_EQ(WarpsOf(s.u, 1), (Warps{2, 3, 0, 0, 0, 0}));
  EXPECT_EQ(WarpsOf(s.u, 2), (Warps{1, 0, 0, 0, 0, 0}));
  const PortRecord port = PortOf(s.u, 2);
  const int fuel = port.Amount[0];  // copied out of the packed record
  // The minus sign printed before 2430 becomes the sign of the stored amount.
  EXPECT_EQ(fuel, -2430);
  EXPECT_TRUE(s.program.ComputerReady);
}

TEST(CimUpdateJob, AtTheComputerAlreadyWaitsForThePromptAndSendsNoC) {
  ScriptedSession s(1);
  s.program.ComputerReady = true;
  // ComputerReady alone does not permit sending: without received text the job stays at step 10,
  // however many passes run.
  for (int i = 0; i < 3; ++i) s.Pass();
  EXPECT_EQ(s.sent, "") << "nothing is sent before a prompt is being received";
  EXPECT_EQ(s.Step, 10);
  s.Receive(std::string(kComputer));
  s.Pass();
  EXPECT_EQ(s.sent, kSequence);
  EXPECT_EQ(s.Step, 30);
}

// A host whose coloured computer prompt has no ":" after its help mark: "^" ends the prompt
// line and prints ": " on a line of its own, the letters give the warp display and the port
// report, "Q" leaves the mode.
TEST(CimUpdateJob, TheSpoolHoldsOnlyWhatTheInterrogationModeSent) {
  const std::string prompt =
      "\x1b[35mComputer command [\x1b[1;33mTL\x1b[0;33m=\x1b[1m00:00:00\x1b[0;35m]\x1b[1;37m:"
      "\x1b[0;35m[\x1b[1;36m1\x1b[0;35m] (\x1b[1;33m?=Help\x1b[0;35m)? ";
  ScriptedSession s(1);
  s.cimSequence_ = "^IRQ";
  s.program.ComputerReady = true;
  s.Feed(prompt);
  s.Pass();
  EXPECT_EQ(s.TakeSent(), "^IRQ");
  s.Receive(
      "\r\x1b[0m\n: \r\n   1    2    3\r\n   2    1\r\n\r\n: \r\n"
      "   2 - 2430 100%   1910  86% - 1260  61%\r\n\r\n: ENDINTERROG\r\n\r\n" +
      prompt);
  s.Run();
  // Here the reply opens with the end of the prompt line, so the heading stands alone. Colour
  // codes are gone, as are the blank line and prompt after ENDINTERROG.
  EXPECT_EQ(s.fs.files["/nvq/spool"].bytes,
            "Computer command [TL=xx:xx:xx]:[xxxx] (?=Help)? \n"
            ": \n"
            "   1    2    3\n"
            "   2    1\n"
            "\n"
            ": \n"
            "   2 - 2430 100%   1910  86% - 1260  61%\n"
            "\n"
            ": ENDINTERROG\n");
  EXPECT_EQ(s.StatusText(), "CIM successfully terminated");
  EXPECT_EQ(WarpsOf(s.u, 1), (Warps{2, 3, 0, 0, 0, 0}));
  EXPECT_EQ(PortOf(s.u, 2).Class, 2);
  SilentFeedback feedback;
  const CimEvaluationResult again =
      EvaluateCimFile("/nvq/spool", false, s.u.store(), s.fs, feedback);
  EXPECT_TRUE(CimEvaluationMessages(again).empty()) << "a clean report, no invalid lines";
}

TEST(CimUpdateJob, ASpoolThatCannotBeWrittenEndsTheJobWithIoError) {
  struct Case {
    const char* name;
    bool failCreate;
    std::optional<std::size_t> writeLimit;
    std::string sent;
    std::string status;
  };
  // The heading is 48 characters long: a limit of 10 stops it before the sequence is sent, while
  // 100 lets it through and fails in the reply.
  const std::vector<Case> cases = {
      {"not creatable: nothing is sent for CIM", true, std::nullopt, "", "I/O Error"},
      {"the first line does not fit", false, 10, "", "I/O Error: No space left on device"},
      {"disk full while copying", false, 100, std::string(kSequence),
       "I/O Error: No space left on device"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ScriptedSession s(1);
    s.program.ComputerReady = true;
    s.output.failCreate = c.failCreate;
    s.output.failWriteAfter = c.writeLimit;
    s.Feed(kComputer);
    s.Pass();
    s.Receive(CimReply());
    s.Run();
    EXPECT_EQ(s.Step, OnlineJobContext::kStepFinished);
    EXPECT_EQ(s.StatusText(), c.status);
    EXPECT_EQ(s.sent, c.sent);
    EXPECT_EQ(s.u.Sector(1).Explored, 0) << "nothing evaluated";
  }
}

}  // namespace
}  // namespace nvq::test
