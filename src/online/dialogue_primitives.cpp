#include "online/dialogue_primitives.h"

#include <chrono>
#include <string_view>

#include "capture/capture_scanning.h"

namespace nvq {
namespace {

constexpr int kDonePosition = 10;
constexpr int kCourseSearchLines = 20;  // previous lines 1..19 are searched for the heading
constexpr std::string_view kComputerPrompt = "(?=Help)?";
// How long a coloured line holding "ommand" must stay as it is to be the display-settings
// question: longer than the pauses between the pieces of a prompt.
constexpr std::chrono::milliseconds kQuestionSettled{800};

bool Holds(std::string_view line, std::string_view text) {
  return line.find(text) != std::string_view::npos;
}

// Enters the sequence on its first call; returns the position 1..10.
int EnterSequence(OnlineJobContext& session) {
  // Entered at Step 30, SubBase becomes 30 and Step 31, which is position 1. Later calls leave
  // both alone and only compute the difference.
  if (session.SubBase == OnlineJobContext::kNoSubBase) {
    session.SubBase = session.Step;
    ++session.Step;
  }
  return session.Step - session.SubBase;
}

// Leaves Step at the position reached; position 10 ends the sequence.
void StayAt(OnlineJobContext& session, int position) {
  // Position 10 on a base of 30 leaves Step at 40. SubBase is released only then, so that the next
  // sequence can set its own base.
  session.Step = static_cast<std::uint16_t>(session.SubBase + position);
  if (position == kDonePosition) session.SubBase = OnlineJobContext::kNoSubBase;
}

// Position 2 of ActivateComputer: 10 at the computer prompt, 3 at the display-settings
// question, else 2 (waiting). A plain line that holds the help mark is taken at once, so the
// keys that follow "c" are typed ahead. A host that sends colour codes is only read once its
// answer to "c" has begun on a new line: its old prompt, coloured, may look like the question.
// There the prompt is taken as soon as its help mark has come, whatever the colours between;
// the question, a coloured line holding "ommand" without the mark, only once the line has
// stopped growing, because a coloured computer prompt arrives in pieces and shows "ommand"
// long before its help mark (answering "n" there opens a settings menu of the game's own).
int ComputerPromptOrQuestion(const OnlineJobContext& session) {
  const OnlineJobContext::Arrival arrival = session.CurrentArrival();
  const std::string_view line = session.CurrentLine();
  if (!arrival.escape) return Holds(line, kComputerPrompt) ? kDonePosition : 2;
  if (arrival.lines == session.KeyLines) return 2;
  if (Holds(line, kComputerPrompt)) return kDonePosition;
  if (Holds(line, "ommand") && arrival.quiet >= kQuestionSettled) return 3;
  return 2;
}

}  // namespace

void ActivateComputer(OnlineJobContext& session, OnlineProgramState& program) {
  int position = EnterSequence(session);
  if (position == 1) {
    if (program.ComputerReady) {
      position = kDonePosition;
    } else {
      session.ShowStatus("Activating Ship Computer");
      session.SendText("c");
      session.KeyLines = session.CurrentArrival().lines;
      position = 2;
    }
  }
  if (position == 2) position = ComputerPromptOrQuestion(session);
  if (position == 3) {
    session.SendText("n");
    position = 4;
  }
  if (position == 4 && Holds(session.CurrentLine(), "settings?")) {
    session.SendText("y");
    position = 5;
  }
  if (position == 5 && Holds(session.CurrentLine(), kComputerPrompt)) position = kDonePosition;
  if (position == kDonePosition) program.ComputerReady = true;
  StayAt(session, position);
}

void PlotCourse(OnlineJobContext& session, std::uint16_t from, std::uint16_t to) {
  int position = EnterSequence(session);
  if (position == 1) {
    session.ShowStatus("Sending course data");
    session.SendText("f");
    position = 2;
  }
  // Any question mark will do, and the computer prompt contains one, so the start sector can go
  // out while that prompt is still on the current line.
  if (position == 2 && Holds(session.CurrentLine(), "?")) {
    session.SendNumber(from);
    position = 3;
  }
  if (position == 3 && Holds(session.CurrentLine(), "sector?")) {
    session.SendNumber(to);
    session.ShowStatus("Waiting for reply...");
    position = 4;
  }
  if (position == 4 && Holds(session.CurrentLine(), kComputerPrompt)) {
    session.ShowStatus("Evaluating course information");
    CourseText course;
    if (!CollectCourse(session, course)) {
      // Records position 4 before the pause. Earlier positions may have been passed in this same
      // call, and without this the next call would send their keys again.
      StayAt(session, position);
      session.FailurePause();
      return;
    }
    EvaluateCoursePath(course, session.Store());
    position = kDonePosition;
  }
  StayAt(session, position);
}

bool CollectCourse(const OnlineJobContext& session, CourseText& text) {
  int j = 1;
  while (!Holds(session.PreviousLine(j), "shortest") && j < kCourseSearchLines) ++j;
  if (j == kCourseSearchLines) return false;
  --j;
  text.Clear();
  std::string_view line = j == 0 ? session.CurrentLine() : session.PreviousLine(j);
  for (;;) {
    text.Append(line);
    if (j > 1) {
      --j;
      line = session.PreviousLine(j);
    } else {
      line = {};
    }
    if (!ContinuesCourse(line)) break;
  }
  return true;
}

}  // namespace nvq
