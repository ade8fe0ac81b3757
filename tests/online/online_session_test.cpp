/*
 * Drives an online session against a scripted line, a manual clock and a temporary directory, and
 * checks what one pass does: take at most one line from the received bytes, run the job step, and
 * leave the result in the history, the status text and the session log. A test usually opens a
 * session from the fixture, queues host bytes with Host, calls Pass or PassUntilDrained, and then
 * reads the session, the job's recorded steps or the files on disk. Order matters: line state and
 * creation failures are set before Open, while a job's step is replaced after it.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "online/session_fixture.h"

namespace nvq {
namespace {

using namespace std::chrono_literals;
using test::ReadFileBytes;
using test::SessionFixture;
using test::WriteFileBytes;

// One burst of host bytes, the number of passes run over it, and the state expected afterwards. A
// text without a line feed shows up in current and is not counted in linesReceived.
struct PassCase {
  const char* name;
  std::string received;  // in one burst
  int passes;
  std::string current;
  std::string previous1;
  std::string previous2;
  std::int64_t linesReceived;
};

// A pass stops at a line feed even if more bytes are waiting. With "a\n\nb" the first pass
// completes "a", the second an empty line, and the third leaves "b" as the current line, so
// previous1 is empty, previous2 is "a" and two lines are counted. The spinner case writes 12
// characters, erases them with 12 backspaces and ends as "Done.". The NUL case passes an explicit
// length because a plain literal would end at the NUL.
TEST(OnlineSessionPass, CutsWhatArrivesIntoLinesOnePerPass) {
  const std::string long150(150, 'x');
  const std::vector<PassCase> cases = {
      {"nothing received", "", 1, "", "", "", 0},
      {"a prompt without line feed", "Command? ", 1, "Command? ", "", "", 0},
      {"two lines in one burst need two passes", "one\ntwo\n", 1, "", "one", "", 1},
      {"two lines in one burst, second pass", "one\ntwo\n", 2, "", "two", "one", 2},
      {"CR LF is one line break", "one\r\ntwo", 2, "two", "one", "", 1},
      {"a lone CR is ignored", "ab\rcd\n", 1, "", "abcd", "", 1},
      {"line feed after line feed gives an empty line", "a\n\nb", 3, "b", "", "a", 2},
      {"a long line is kept whole", long150 + "\n", 1, "", long150, "", 1},
      {"bytes above 127 are kept, colour codes removed", "\x1b[1m\xC4\x1b[0;35mz\n", 1, "", "\xC4z",
       "", 1},
      {"a spinner erased by backspaces", "Computing...\b\b\b\b\b\b\b\b\b\b\b\bDone.\r\x1b[0m\n", 1,
       "", "Done.", "", 1},
      {"NUL bytes dropped, LF CR line ends", std::string("menu\n\r\0choice\n\r", 14), 2, "",
       "choice", "menu", 2},
  };
  for (const PassCase& c : cases) {
    SCOPED_TRACE(c.name);
    // A new fixture for each case keeps the history, the line count and the recorded steps of one
    // case out of the next.
    SessionFixture f;
    OnlineSession& s = f.Open();
    f.Line().Host(c.received);
    for (int i = 0; i < c.passes; ++i) s.Pass();
    EXPECT_EQ(s.CurrentLine(), c.current);
    EXPECT_EQ(s.PreviousLine(1), c.previous1);
    EXPECT_EQ(s.PreviousLine(2), c.previous2);
    EXPECT_EQ(s.LinesReceived(), c.linesReceived);
    // The step also runs when a pass completes no line or receives nothing at all, which is how a
    // job can react to a prompt or to silence.
    EXPECT_EQ(f.job->seen.size(), static_cast<std::size_t>(c.passes)) << "one step per pass";
  }
}

// If a pass took several lines at once, the step would see only the newest as PreviousLine(1) and
// a job could miss a reply. Three line feeds therefore need three busy passes.
TEST(OnlineSessionPass, EveryCompletedLineIsPreviousLineOneForAStep) {
  SessionFixture f;
  OnlineSession& s = f.Open();
  f.Line().Host("alpha\r\nbeta\r\ngamma\r\nCommand? ");
  EXPECT_TRUE(s.Pass().Busy());
  EXPECT_TRUE(s.Pass().Busy());
  EXPECT_TRUE(s.Pass().Busy());
  // The fourth pass finds only the unfinished prompt. It completes no line, so it is not busy, yet
  // its step still runs and sees "gamma" a second time.
  const OnlineSession::PassResult last = s.Pass();
  EXPECT_FALSE(last.lineCompleted);
  EXPECT_FALSE(last.Busy());
  std::vector<std::string> previous;
  for (const auto& seen : f.job->seen) previous.push_back(seen.previous1);
  EXPECT_EQ(previous, (std::vector<std::string>{"alpha", "beta", "gamma", "gamma"}));
  EXPECT_EQ(f.job->seen.back().current, "Command? ");
}

TEST(OnlineSessionPass, KeepsTheLastHundredLinesOldestFirst) {
  SessionFixture f;
  OnlineSession& s = f.Open();
  for (int n = 1; n <= 130; ++n) f.Line().Host("L" + std::to_string(n) + "\n");
  f.Line().Host("now");
  f.PassUntilDrained();
  const HistoryRing& h = s.History();
  EXPECT_EQ(h.LineCount(), 100);
  EXPECT_EQ(s.LinesReceived(), 130);
  EXPECT_EQ(h.Line(1), "L32");
  EXPECT_EQ(h.Line(99), "L130");
  EXPECT_EQ(h.Line(100), "now");
  EXPECT_EQ(s.PreviousLine(99), "L32");
  EXPECT_EQ(s.PreviousLine(100), "") << "line numbers below 1 name no line";
  EXPECT_EQ(s.PreviousLine(150), "");
}

// A new ring already holds one line, the current one, so 99 line feeds fill all 100 slots. The
// next one wraps: the current line moves into slot 1 and the oldest line is now in slot 2.
TEST(OnlineSessionPass, HistoryBeforeTheRingIsFullUsesSlotsInOrder) {
  HistoryRing h;
  for (int n = 1; n <= 99; ++n) h.EndLine();
  EXPECT_EQ(h.LineCount(), 100);
  EXPECT_EQ(h.LineIndex(1), 1) << "exactly full: the slots still run in order";
  h.EndLine();
  EXPECT_EQ(h.LineCount(), 100);
  EXPECT_EQ(h.LineIndex(100), 1) << "the 100th line feed reuses slot 1";
  EXPECT_EQ(h.LineIndex(1), 2);
}

TEST(OnlineSessionLog, HoldsEveryReceivedByteInTheFirstFreeName) {
  SessionFixture f;
  WriteFileBytes(f.dir.File("NVQL0000.LOG"), "old 0");
  WriteFileBytes(f.dir.File("NVQL0001.LOG"), "old 1");
  OnlineSession& s = f.Open();
  f.job->step = [](OnlineJobContext& c, OnlineProgramState&) {
    // The lone CR is dropped and the byte 0xFF is kept, so the finished line reads "\xFFdone".
    // That is why the step compares only the end of the line.
    if (c.PreviousLine(1).ends_with("done")) c.Step = OnlineJobContext::kStepFinished;
  };
  // Colour codes, CRs and high bytes are included because the log must hold the raw bytes, not the
  // cut lines. The text after "done" arrives once the job has finished and must still be logged.
  const std::string bytes = "a\r\n\x1b[0m\xFF\rdone\n after the end\r\nmore";
  f.Line().Host(bytes);
  f.PassUntilDrained();
  EXPECT_TRUE(s.JobFinished());
  EXPECT_EQ(s.LogPath(), f.dir.File("NVQL0002.LOG"));
  EXPECT_EQ(ReadFileBytes(f.dir.File("NVQL0002.LOG")), bytes) << "flushed once drained";
  EXPECT_EQ(ReadFileBytes(f.dir.File("NVQL0000.LOG")), "old 0");
  // The first read happened with the session still open. Reading again after its destruction shows
  // that closing neither adds nor loses bytes.
  f.session.reset();
  EXPECT_EQ(ReadFileBytes(f.dir.File("NVQL0002.LOG")), bytes);
}

// Output files that fail as a test tells them to.
class FailingOutputFiles final : public OutputFiles {
 public:
  // Keeps a reference to its owner, so failWrites also affects files that are already open. The
  // owner must outlive the files it hands out.
  class File final : public OutputFile {
   public:
    explicit File(FailingOutputFiles& owner) : owner_(owner) {}
    bool Write(std::string_view bytes, std::string& error) override {
      if (owner_.failWrites) {
        error = "No space left on device";
        return false;
      }
      owner_.written.append(bytes);
      return true;
    }
    // Writing an empty text lets a flush fail under the same flag as a write, without adding
    // anything to written.
    bool Flush(std::string& error) override { return Write("", error); }

   private:
    FailingOutputFiles& owner_;
  };
  // A taken name is reported through exists with a null result and no error text; a real failure
  // sets error and leaves exists false. Taken names are used up before failCreate is looked at.
  std::unique_ptr<OutputFile> CreateNew(const std::string& path, bool& exists,
                                        std::string& error) override {
    ++creates;
    exists = takenNames > 0;
    if (takenNames > 0) {
      --takenNames;
      return nullptr;
    }
    if (failCreate) {
      error = "Permission denied";
      return nullptr;
    }
    created.push_back(path);
    return std::make_unique<File>(*this);
  }
  // Goes through CreateNew, so failCreate and the counters apply to appended files as well.
  std::unique_ptr<OutputFile> OpenForAppending(const std::string& path,
                                               std::string& error) override {
    bool exists = false;
    return CreateNew(path, exists, error);
  }
  bool failCreate = false;
  bool failWrites = false;
  int takenNames = 0;  // names another program takes just before they are created
  // Counts attempts, including refused ones, whereas created lists just the paths that succeeded.
  int creates = 0;
  std::vector<std::string> created;
  std::string written;
};

// The directory itself is empty, so the session first tries NVQL0000.LOG. That attempt and the
// next are refused as taken, and the third succeeds with NVQL0002.LOG.
TEST(OnlineSessionLog, ANameTakenInTheMeantimeIsSkipped) {
  // Declared before the fixture and therefore destroyed after it, since the session's log file
  // refers back to this object.
  FailingOutputFiles output;
  output.takenNames = 2;
  SessionFixture f(output);
  OnlineSession& s = f.Open();
  EXPECT_EQ(s.LogPath(), f.dir.File("NVQL0002.LOG"));
}

TEST(OnlineSessionLog, WithoutALogTheSessionRunsAndSaysSoOnce) {
  struct Case {
    const char* name;
    bool failCreate;
    bool allTaken;
    bool failWrites;
    // {dir} stands for the temporary directory, whose path is known only once the fixture exists.
    std::string status;
  };
  const std::vector<Case> cases = {
      {"cannot be created", true, false, false,
       "Session log not written: {dir}NVQL0000.LOG: Permission denied"},
      {"all names taken", false, true, false,
       "Session log not written: all names NVQL0000.LOG to NVQL9999.LOG are taken"},
      {"a write fails", false, false, true,
       "Session log not written: {dir}NVQL0000.LOG: No space left on device"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FailingOutputFiles output;
    output.failCreate = c.failCreate;
    SessionFixture f(output);
    if (c.allTaken) {
      for (int n = 0; n < SessionLog::kNames; ++n) {
        WriteFileBytes(f.dir.File(SessionLog::FileName(n)), "");
      }
    }
    OnlineSession& s = f.Open();
    // Set after Open, when the log has already been created, so that the failure comes from
    // writing and not from creating.
    output.failWrites = c.failWrites;
    f.Line().Host("first\nsecond\nthird\n");
    f.PassUntilDrained();
    std::string expected = c.status;
    if (auto at = expected.find("{dir}"); at != std::string::npos) {
      expected.replace(at, 5, f.dir.path());
    }
    // Three lines arrive after the failure, but the message may appear only once; repeating it
    // would cover the job's own status texts.
    EXPECT_EQ(std::count(f.statuses.begin(), f.statuses.end(), expected), 1);
    EXPECT_EQ(s.PreviousLine(1), "third") << "the session went on";
    // One step for each of the three lines and one for the last pass, which finds nothing more.
    EXPECT_EQ(f.job->seen.size(), 4u);
    if (c.allTaken) {
      // With every name present on disk the session finds no candidate and does not even attempt
      // to create a file.
      EXPECT_EQ(output.creates, 0) << "no existing log is touched";
      EXPECT_EQ(ReadFileBytes(f.dir.File("NVQL9999.LOG")), "");
    }
  }
}

TEST(OnlineSessionPause, StopsReadingAndTheJobAndStartRestoresTheStatus) {
  SessionFixture f;
  OnlineSession& s = f.Open();
  s.ShowStatus("Waiting for reply...");
  s.Pause();
  EXPECT_EQ(s.StatusText(), "P A U S E D");
  // Saving again here would store "P A U S E D" as the text to restore, and Start could no longer
  // bring back the job's status.
  s.Pause();
  EXPECT_EQ(s.SavedStatus(), "Waiting for reply...") << "a second Pause keeps the saved text";
  f.Line().Host("reply\n");
  EXPECT_FALSE(s.Pass().ran);
  EXPECT_TRUE(f.job->seen.empty());
  EXPECT_EQ(f.Line().Unread(), "reply\n") << "nothing was read while paused";
  s.Start();
  EXPECT_EQ(s.StatusText(), "Waiting for reply...");
  s.Start();
  EXPECT_EQ(s.StatusText(), "Waiting for reply...") << "Start while running changes nothing";
  s.Pass();
  EXPECT_EQ(s.PreviousLine(1), "reply");
}

TEST(OnlineSessionPause, TheFailurePauseKeepsTheLogOpenForTheResumedSession) {
  SessionFixture f;
  OnlineSession& s = f.Open();
  f.job->step = [](OnlineJobContext& c, OnlineProgramState&) {
    if (c.CurrentLine() == "no course") {
      // The status is set before the pause because the pause saves the text showing at that
      // moment; Start puts this one back.
      c.ShowStatus("Evaluating course information");
      c.FailurePause();
    }
  };
  f.Line().Host("no course");
  s.Pass();
  EXPECT_FALSE(s.Running());
  EXPECT_TRUE(s.FailurePaused());
  EXPECT_EQ(s.StatusText(), "P A U S E D");
  // Read while the session still holds the log open, so the bytes must have reached the file at
  // the pause.
  EXPECT_EQ(ReadFileBytes(s.LogPath()), "no course") << "flushed at the pause";
  // The leading line feed completes "no course". Without it the current line would still match on
  // the next pass and the step would pause again.
  f.Line().Host("\nlater bytes\n");
  s.Start();
  EXPECT_FALSE(s.FailurePaused());
  EXPECT_EQ(s.StatusText(), "Evaluating course information");
  f.PassUntilDrained();
  EXPECT_EQ(ReadFileBytes(s.LogPath()), "no course\nlater bytes\n");
}

// Minutes are not carried into hours: 750 s is 12 * 60 + 30 and gives "12:30", and 7507 s is 125 *
// 60 + 7 and gives "125:07".
TEST(OnlineSessionTime, ElapsedTextHasTwoDigitsAtLeast) {
  const std::vector<std::pair<long, std::string>> cases = {
      {0, "00:00"}, {7, "00:07"}, {750, "12:30"}, {5999, "99:59"}, {7507, "125:07"}};
  for (const auto& [seconds, text] : cases) {
    EXPECT_EQ(OnlineSession::ElapsedText(std::chrono::seconds(seconds)), text);
  }
}

TEST(OnlineSessionTime, CountsOnAcrossMidnight) {
  SessionFixture f;
  // Opening ten seconds before midnight makes the next 20 s cross it. A time of day that starts
  // again at zero would give a negative or wrong difference. The further 25 h are 1500 minutes,
  // hence "1500:20".
  f.clock.Advance(23h + 59min + 50s);  // the manual clock's day starts at midnight
  OnlineSession& s = f.Open();
  EXPECT_EQ(OnlineSession::ElapsedText(s.Elapsed()), "00:00");
  f.clock.Advance(20s);
  EXPECT_EQ(OnlineSession::ElapsedText(s.Elapsed()), "00:20");
  f.clock.Advance(25h);
  EXPECT_EQ(OnlineSession::ElapsedText(s.Elapsed()), "1500:20");
}

TEST(OnlineSessionLine, ALineThatCannotBeOpenedEndsTheJobAndSaysWhy) {
  SessionFixture f;
  f.Line().state = LineState::kFailed;
  f.Line().reason = "connection refused";
  OnlineSession& s = f.Open();
  // Said at once, before any pass.
  EXPECT_EQ(s.StatusText(), "Cannot open COM 1 (telnet://127.0.0.1:2002): connection refused");
  // The pass must neither run the job nor replace the reason with a more general message about a
  // lost line.
  s.Pass();
  EXPECT_EQ(s.StatusText(), "Cannot open COM 1 (telnet://127.0.0.1:2002): connection refused");
  EXPECT_TRUE(s.LineLost());
  EXPECT_TRUE(s.JobFinished());
  EXPECT_TRUE(f.job->seen.empty()) << "the job never ran";
}

TEST(OnlineSessionLine, AHostThatHangsUpEndsTheJobAfterWhatItSent) {
  SessionFixture f;
  OnlineSession& s = f.Open();
  // Each step sends one "x", so sent shows which steps still reached an open line.
  f.job->step = [](OnlineJobContext& c, OnlineProgramState&) { c.SendText("x"); };
  // Runs before the hang-up, so its "x" goes out. The later steps, which read the remaining text,
  // also send, but on a closed line.
  s.Pass();
  f.Line().Host("last words\nbye");
  f.Line().HangUp();
  f.PassUntilDrained();
  EXPECT_EQ(s.StatusText(), "Connection closed by the host");
  EXPECT_TRUE(s.LineLost());
  EXPECT_EQ(s.PreviousLine(1), "last words");
  EXPECT_EQ(f.job->seen.back().current, "bye") << "the job saw what arrived before the end";
  // Further passes after the end must not add a step, so the count is taken first and compared
  // afterwards.
  const std::size_t steps = f.job->seen.size();
  f.PassUntilDrained();
  EXPECT_EQ(f.job->seen.size(), steps) << "the job has ended";
  EXPECT_EQ(f.Line().sent, "x") << "nothing sent on the closed line";
  f.session.reset();
  EXPECT_EQ(ReadFileBytes(f.dir.File("NVQL0000.LOG")), "last words\nbye");
}

TEST(OnlineSessionLine, TheJobWaitsWhileTheLineConnects) {
  SessionFixture f;
  f.Line().state = LineState::kConnecting;
  OnlineSession& s = f.Open();
  EXPECT_EQ(s.StatusText(), "Connecting to COM 1 (telnet://127.0.0.1:2002)...");
  // Not busy while connecting, so a caller that loops until the session is idle does not spin. The
  // next pass after the state changes to open runs the first step.
  EXPECT_FALSE(s.Pass().Busy());
  EXPECT_TRUE(f.job->seen.empty());
  f.Line().state = LineState::kOpen;
  s.Pass();
  EXPECT_EQ(f.job->seen.size(), 1u);
  EXPECT_EQ(s.StatusText(), "Connected to COM 1 (telnet://127.0.0.1:2002)");
}

// A host that asks for a login and then waits: once it has been quiet a while without any
// prompt of the game, the status says what the job waits for; the prompt puts back the job's.
TEST(OnlineSessionLine, AHostWaitingForALoginIsNamedAsSuch) {
  SessionFixture f;
  OnlineSession& s = f.Open();
  f.job->step = [](OnlineJobContext& job, OnlineProgramState&) {
    // Shown in the first step only. When the text returns at the end, the session must have
    // restored it, as the job does not set it again.
    if (job.Step == 0) job.ShowStatus("Activating Ship Computer");
    job.Step = 1;
  };
  f.Line().Host("Welcome\r\nEnter your name: ");
  f.PassUntilDrained();
  EXPECT_EQ(s.StatusText(), "Activating Ship Computer");
  // One millisecond short of the limit the status must not change yet; the next millisecond
  // reaches the limit exactly, and that is enough.
  f.clock.Advance(OnlineSession::kPromptPatience - std::chrono::milliseconds(1));
  s.Pass();
  EXPECT_EQ(s.StatusText(), "Activating Ship Computer");
  f.clock.Advance(std::chrono::milliseconds(1));
  s.Pass();
  EXPECT_EQ(s.StatusText(), OnlineSession::kAwaitingPromptText);
  f.Line().Host("\r\nCommand [TL=00:00:00]:[1] (?=Help)? : ");
  f.PassUntilDrained();
  EXPECT_EQ(s.StatusText(), "Activating Ship Computer");
}

// After the line failed the time counter stands still.
TEST(OnlineSessionLine, TheTimeStopsWhenTheLineIsLost) {
  SessionFixture f;
  OnlineSession& s = f.Open();
  f.clock.Advance(std::chrono::seconds(7));
  f.Line().HangUp();
  f.PassUntilDrained();
  ASSERT_TRUE(s.LineLost());
  // Elapsed time is fixed at the loss, 7 s after Open; the extra minute must not count.
  f.clock.Advance(std::chrono::seconds(60));
  EXPECT_EQ(OnlineSession::ElapsedText(s.Elapsed()), "00:07");
}

// The game stays connected after a job: the next session works on the same connection, at the
// prompt the host printed last and with the computer still active; only closing the connection
// ends that, and a new connection starts without the computer.
TEST(OnlineSessionLine, TheConnectionOutlivesTheSession) {
  SessionFixture f;
  f.Open();
  f.job->step = [](OnlineJobContext&, OnlineProgramState& game) { game.ComputerReady = true; };
  f.Line().Host("Sector 7\r\nComputer command [TL=00:00:00]:[7] (?=Help)? ");
  f.PassUntilDrained();
  // Destroys the session alone. The connection belongs to the driver, so the line is not closed
  // and the game state stays with it.
  f.session.reset();
  EXPECT_EQ(f.Line().closes, 0);
  ASSERT_TRUE(f.driver.IsOpen());

  OnlineSession& second = f.Open();
  EXPECT_EQ(f.Line().opened.size(), 1u) << "an open port is not opened again";
  // The unfinished prompt is carried over because the host will not print it again unasked, and
  // the new job needs it to know where it stands. Completed lines are not carried over.
  EXPECT_EQ(second.CurrentLine(), "Computer command [TL=00:00:00]:[7] (?=Help)? ");
  EXPECT_EQ(second.PreviousLine(1), "");
  EXPECT_TRUE(f.driver.Connection()->Game().ComputerReady);
  f.session.reset();

  f.driver.ComClose();
  EXPECT_EQ(f.Line().closes, 1);
  // A new scripted line replaces the closed one, so opened counts from zero again. The closes
  // check has to come before this swap.
  f.opener.line = std::make_shared<test::ScriptedLineState>();
  f.Open();
  EXPECT_EQ(f.Line().opened.size(), 1u) << "opened anew";
  EXPECT_FALSE(f.driver.Connection()->Game().ComputerReady) << "a new connection, a new game";
  EXPECT_EQ(f.session->CurrentLine(), "");
}

// A job keeps the connection it began on: once that one ends, the session reads nothing more,
// not even from a connection the driver opened since.
TEST(OnlineSessionLine, AJobIsNeverHandedAnotherConnection) {
  SessionFixture f;
  OnlineSession& s = f.Open();
  f.driver.ComClose();
  f.opener.line = std::make_shared<test::ScriptedLineState>();
  // The driver now has an open connection again, but not the one the session began on. The session
  // must not take it up merely because the driver reports an open port.
  f.driver.ComOpen(LineSettings{});
  f.Line().Host("another player's game\n");
  f.PassUntilDrained();
  EXPECT_TRUE(s.LineLost());
  EXPECT_EQ(s.LinesReceived(), 0);
  EXPECT_EQ(f.Line().Unread(), "another player's game\n");
  s.Pass();
  EXPECT_EQ(f.Line().Unread(), "another player's game\n") << "no pass reads after the loss";
}

TEST(OnlineSessionSend, TextGoesOutUnchangedAndNumbersEndWithACarriageReturn) {
  SessionFixture f;
  OnlineSession& s = f.Open();
  s.SendText(s.CimSequence());
  s.SendText("f");
  s.SendNumber(0);
  s.SendNumber(4711);
  // No pass runs in this test, so the driver is pumped by hand before sent is read.
  f.driver.Pump();
  // The literal is split because the "c" of "cim" is a hexadecimal digit and would otherwise be
  // read as part of the escape \xD9.
  EXPECT_EQ(f.Line().sent,
            "\xC4\xB3\xDA\xBF\xC0\xD9"
            "cimf0\r4711\r");
}

// Each number goes on its own line of the file, the status shows the latest one, and the fixture's
// list receives both in order.
TEST(OnlineSessionJobs, ADeadEndIsAppendedToDeadendsTxtAndShown) {
  SessionFixture f;
  OnlineSession& s = f.Open(4);
  s.ReportDeadEnd(12);
  s.ReportDeadEnd(345);
  EXPECT_EQ(ReadFileBytes(f.dir.File("deadends.txt")), "12\n345\n");
  EXPECT_EQ(s.StatusText(), "Dead end 345 confirmed");
  EXPECT_EQ(f.deadEnds, (std::vector<std::uint16_t>{12, 345}));
}

TEST(OnlineSessionJobs, ADeadEndThatCannotBeWrittenSaysSo) {
  FailingOutputFiles output;
  // Reaches deadends.txt too, because OpenForAppending goes through CreateNew. The dead end is
  // still confirmed; only the second half of the status reports the file.
  output.failCreate = true;
  SessionFixture f(output);
  OnlineSession& s = f.Open(4);
  s.ReportDeadEnd(12);
  EXPECT_EQ(s.StatusText(), "Dead end 12 confirmed; deadends.txt not written: Permission denied");
}

// Both ends of 1 to 5 belong to the range. With evenly spread numbers, 200 draws miss a given
// value with a chance of 0.8 to the power of 200, which is negligible.
TEST(OnlineSessionJobs, RandomNumbersStayInRange) {
  SessionFixture f;
  OnlineSession& s = f.Open(4);
  bool sawOne = false;
  bool sawTop = false;
  for (int i = 0; i < 200; ++i) {
    const std::uint32_t r = s.RandomNumber(5);
    ASSERT_GE(r, 1u);
    ASSERT_LE(r, 5u);
    sawOne = sawOne || r == 1;
    sawTop = sawTop || r == 5;
  }
  EXPECT_TRUE(sawOne && sawTop);
}

}  // namespace
}  // namespace nvq
