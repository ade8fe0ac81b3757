/*
 * Drives three dialogue primitives against a scripted game session and checks what they type,
 * which step they reach and what they read from the screen. ActivateComputer and PlotCourse are
 * polled: a test feeds host text, calls the primitive again, and it goes only as far as that text
 * allows, its place being kept in the session's Step between calls. When finished, both leave Step
 * at the entry value plus 10 and SubBase cleared. CollectCourse is a single call that searches
 * lines already received.
 */
#include "online/dialogue_primitives.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "capture/capture_test_support.h"
#include "online/scripted_session.h"

namespace nvq::test {
namespace {

// Steps are counted from the value Step holds on entry, so expectations read as kEntry plus an
// offset; while a primitive is unfinished, SubBase holds this base.
constexpr std::uint16_t kEntry = 30;
// Has no line end, so once fed it stays the session's current line, which is where a prompt is
// looked for.
constexpr std::string_view kComputer = "Computer command [TL=00:00:00]:[1] (?=Help)? ";

TEST(ActivateComputer, CompletesAtOnceOrWalksTheSettingsQuestion) {
  using std::chrono::milliseconds;
  struct Case {
    const char* name;
    bool ready;
    std::vector<std::string> currentLines;  // the current line before each call, a new line each
    milliseconds quiet;                     // how long nothing has come before each call
    std::string sent;                       // everything sent over those calls
    std::uint16_t step;                     // Step after the last call
  };
  // The escapes fall between the parenthesis and the question mark, so the raw bytes never contain
  // "(?=Help)" in one piece.
  const std::string colourCommand =
      "\x1b[35mCommand [TL=00:00:00]:[1] (\x1b[1;33m?=Help\x1b[0;35m)? : ";
  // Offset 2 is the wait after "c", offset 4 the wait after "n", and offset 10 the end. In the
  // "cny" case the empty line draws "c", a coloured line that has been quiet for 1000 ms draws
  // "n", the settings question draws "y", and the computer prompt finishes. With only 10 ms of
  // quiet a coloured line draws nothing, because the rest of it may still be coming.
  const std::vector<Case> cases = {
      {"already at the computer prompt once", true, {""}, milliseconds(0), "", kEntry + 10},
      {"command prompt without colour: typed ahead",
       false,
       {"Command [TL=00:00:00]:[1] (?=Help)? : "},
       milliseconds(0),
       "c",
       kEntry + 10},
      {"a coloured prompt there before c is not the answer",
       false,
       {colourCommand},
       milliseconds(5000),
       "c",
       kEntry + 2},
      {"coloured computer prompt, its help mark split by colours",
       false,
       {colourCommand, "\x1b[35mComputer command [TL=00:00:00]:[1] (\x1b[1;33m?=Help\x1b[0;35m)? "},
       milliseconds(0),
       "c",
       kEntry + 10},
      {"no prompt yet: waits after c",
       false,
       {"", "Sector  : 1"},
       milliseconds(0),
       "c",
       kEntry + 2},
      {"colour question, then the settings and the prompt",
       false,
       {"", "\x1b[1;33mCommand\x1b[0m", "Do you wish to keep these settings? ",
        "\x1b[32mComputer command [TL=00:00:00]:[1] (?=Help)? "},
       milliseconds(1000),
       "cny",
       kEntry + 10},
      {"waits for the settings question",
       false,
       {"", "\x1b[1;33mCommand", "ANSI graphics"},
       milliseconds(1000),
       "cn",
       kEntry + 4},
      {"a coloured line still growing is not the question",
       false,
       {"", "\x1b[35mComputer command [TL=00:00:00]:[1] (", "\x1b[35mComputer command [TL="},
       milliseconds(10),
       "c",
       kEntry + 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ScriptedSession s(0);
    s.Step = kEntry;
    s.program.ComputerReady = c.ready;
    s.quiet = c.quiet;
    for (const std::string& line : c.currentLines) {
      // The leading newline ends the line before, so each entry becomes a current line of its own
      // instead of extending the last one.
      s.Feed("\n" + line);
      ActivateComputer(s, s.program);
    }
    EXPECT_EQ(s.sent, c.sent);
    EXPECT_EQ(s.Step, c.step);
    const bool done = c.step == kEntry + 10;
    EXPECT_EQ(s.SubBase, done ? OnlineJobContext::kNoSubBase : kEntry);
    // Finishing sets the flag, and a flag that was already set stays set; a wait cut short must
    // not claim the computer prompt.
    EXPECT_EQ(s.program.ComputerReady, done || c.ready);
  }
}

// The game's current server: after "C" a few lines, then the coloured computer prompt in pieces
// a few milliseconds apart. A piece holds "ommand" and escapes long before the help mark.
TEST(ActivateComputer, AColouredComputerPromptInPiecesIsWaitedForWithoutN) {
  ScriptedSession s(0);
  s.Step = kEntry;
  s.Feed(
      "\x1b[35mCommand [\x1b[1;33mTL\x1b[0;33m=\x1b[1m00:00:00\x1b[0;35m] (\x1b[1;33m?=Help"
      "\x1b[0;35m)? : ");
  ActivateComputer(s, s.program);
  const std::vector<std::string> pieces = {
      "C\r\x1b[0m\n\x1b[1;44m<Computer>\r\x1b[0m\n\r\n",
      "\x1b[1;36m<Computer activated>\r\x1b[0m\n\r\n",
      "\x1b[35mComputer command [\x1b[1;33mTL\x1b[0;33m=\x1b[1m00:00:00",
      "\x1b[0;35m]\x1b[1;37m:\x1b[0;35m[\x1b[1;36m122\x1b[0;35m] (",
      "\x1b[1;33m?=Help",
      "\x1b[0;35m)? ",
  };
  // Short enough that a coloured fragment counts as still growing; a long quiet here could be
  // taken for the colour question and draw "n".
  s.quiet = std::chrono::milliseconds(10);
  for (const std::string& piece : pieces) {
    s.Feed(piece);
    ActivateComputer(s, s.program);
  }
  EXPECT_EQ(s.sent, "c");
  EXPECT_EQ(s.Step, kEntry + 10);
  // The last four pieces build one line, and CurrentLine gives it without its colour escapes but
  // with its trailing blank.
  EXPECT_EQ(s.CurrentLine(), "Computer command [TL=00:00:00]:[122] (?=Help)? ");
}

TEST(PlotCourse, TypesAheadAndStoresTheCourse) {
  ScriptedSession s(0);
  s.Step = kEntry;
  s.Feed(std::string(kComputer));
  PlotCourse(s, 5, 9);
  // TakeSent also empties the record, so each check sees only what was typed since the one before.
  EXPECT_EQ(s.TakeSent(), "f5\r") << "the prompt holds \"?\": the first sector follows at once";
  EXPECT_EQ(s.Step, kEntry + 3);
  s.Feed("f\r\nWhat is the starting sector ? 5");
  PlotCourse(s, 5, 9);
  EXPECT_EQ(s.TakeSent(), "") << "\"sector ?\" is not the destination question";
  s.Feed("\r\nWhat is the destination sector? ");
  PlotCourse(s, 5, 9);
  EXPECT_EQ(s.TakeSent(), "9\r");
  EXPECT_EQ(s.StatusText(), "Waiting for reply...");
  s.Feed("9\r\n\r\nThe shortest path (3 hops, 0 turns) from sector 5 to sector 9 is:\r\n");
  // The course is broken across two lines and has a sector in parentheses; it must still be read
  // as 5, 7, 8, 9.
  s.Feed("5 > 7 > (8)\r\n> 9\r\n\r\n");
  PlotCourse(s, 5, 9);
  EXPECT_EQ(s.Step, kEntry + 4) << "waits for the computer prompt after the reply";
  s.Feed(std::string(kComputer));
  PlotCourse(s, 5, 9);
  EXPECT_EQ(s.Step, kEntry + 10);
  EXPECT_EQ(s.SubBase, OnlineJobContext::kNoSubBase);
  EXPECT_EQ(s.statuses, (std::vector<std::string>{"Sending course data", "Waiting for reply...",
                                                  "Evaluating course information"}));
  EXPECT_EQ(WarpsOf(s.u, 5), (Warps{7, 0, 0, 0, 0, 0}));
  // Each hop is stored one way only: sector 7 gets a warp to 8 but none back to 5.
  EXPECT_EQ(WarpsOf(s.u, 7), (Warps{8, 0, 0, 0, 0, 0}));
  EXPECT_EQ(WarpsOf(s.u, 8), (Warps{9, 0, 0, 0, 0, 0}));
}

TEST(PlotCourse, AReplyWithoutACourseDisplayPausesAndIsSearchedAgainOnStart) {
  ScriptedSession s(0);
  s.Step = kEntry;
  s.Feed(std::string(kComputer));
  PlotCourse(s, 5, 9);
  s.Feed("\r\nWhat is the destination sector? ");
  PlotCourse(s, 5, 9);
  // The computer prompt shows that the reply is over, so a missing course heading is a failure
  // here and no longer a reason to wait.
  s.Feed("9\r\nNo route from sector 5 to sector 9\r\n" + std::string(kComputer));
  PlotCourse(s, 5, 9);
  EXPECT_FALSE(s.running);
  EXPECT_EQ(s.StatusText(), "P A U S E D");
  // Step and SubBase are kept through the pause, so the call after Start resumes at the search
  // instead of typing the request again.
  EXPECT_EQ(s.Step, kEntry + 4);
  EXPECT_EQ(s.SubBase, kEntry);
  s.Start();
  EXPECT_EQ(s.StatusText(), "Evaluating course information") << "the status before the pause";
  s.Feed("\r\nThe shortest path (1 hops, 0 turns) from sector 5 to sector 9 is:\r\n5 > 9\r\n" +
         std::string(kComputer));
  PlotCourse(s, 5, 9);
  EXPECT_EQ(s.Step, kEntry + 10);
  EXPECT_EQ(WarpsOf(s.u, 5), (Warps{9, 0, 0, 0, 0, 0}));
}

// The line right after the heading is taken whatever it holds. Later lines are joined with nothing
// between them as long as they begin, after optional blanks, with a digit, ">" or "("; thus "> 4 >
// 5" and "6 > 7" give "> 4 > 56 > 7".
TEST(CollectCourse, JoinsTheContinuationLinesAfterTheNewestHeading) {
  struct Case {
    const char* name;
    std::vector<std::string> previous;  // previous lines, oldest first
    std::string current;
    bool found;
    std::string text;
  };
  const std::string heading = "The shortest path (9 hops, 0 turns) from sector 1 to sector 9 is:";
  const std::vector<std::string> filler(18, "noise");
  std::vector<std::string> at19 = {heading};
  at19.insert(at19.end(), filler.begin(), filler.end());
  std::vector<std::string> at20 = {heading, "x"};
  at20.insert(at20.end(), filler.begin(), filler.end());
  const std::vector<Case> cases = {
      {"three lines joined, a letter ends it",
       {heading, "1 > 2 > 3 >", "> 4 > 5", "6 > 7", "Computer says"},
       "",
       true,
       "1 > 2 > 3 >> 4 > 56 > 7"},
      {"a continuation in parentheses",
       {heading, "1 > 2 > ", "(3) > 4"},
       "",
       true,
       "1 > 2 > (3) > 4"},
      {"a continuation indented by a blank",
       {heading, "1 > 2 > (3) >", " (4) > 5", "  > 6", " Computer says"},
       "",
       true,
       "1 > 2 > (3) > (4) > 5  > 6"},
      {"an empty line ends it", {heading, "1 > 2", "", "3 > 4"}, "", true, "1 > 2"},
      {"the newest heading counts", {heading, "1 > 2", heading, "7 > 8"}, "", true, "7 > 8"},
      {"heading on previous line 1: the current line", {heading}, "4 > 5", true, "4 > 5"},
      {"the current line is no continuation", {heading, "1 > 2"}, "3 > 4", true, "1 > 2"},
      {"heading 19 lines back", at19, "", true, "noise"},
      {"heading 20 lines back", at20, "", false, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ScriptedSession s(0);
    for (const std::string& line : c.previous) s.Feed(line + "\r\n");
    // Fed without a line end, so it stays the current line; it is used only when the heading is
    // directly above it.
    s.Feed(c.current);
    CourseText text;
    EXPECT_EQ(CollectCourse(s, text), c.found);
    if (c.found) {
      EXPECT_EQ(std::string(text.View()), c.text);
    }
  }
}

}  // namespace
}  // namespace nvq::test
