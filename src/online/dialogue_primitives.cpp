#include "online/dialogue_primitives.h"

#include <string_view>

#include "capture/capture_scanning.h"

namespace nvq {
namespace {

constexpr int kDonePosition = 10;
constexpr int kCourseSearchLines = 20;  // previous lines 1..19 are searched for the heading
constexpr std::string_view kComputerPrompt = "(?=Help)?";

bool Holds(std::string_view line, std::string_view text) {
  return line.find(text) != std::string_view::npos;
}

// Enters the sequence on its first call; returns the position 1..10.
int EnterSequence(OnlineJobContext& session) {
  if (session.SubBase == OnlineJobContext::kNoSubBase) {
    session.SubBase = session.Step;
    ++session.Step;
  }
  return session.Step - session.SubBase;
}

// Leaves Step at the position reached; position 10 ends the sequence.
void StayAt(OnlineJobContext& session, int position) {
  session.Step = static_cast<std::uint16_t>(session.SubBase + position);
  if (position == kDonePosition) session.SubBase = OnlineJobContext::kNoSubBase;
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
      position = 2;
    }
  }
  if (position == 2) {
    // The computer prompt itself holds "ommand" and, in colour, escape characters: when both
    // tests hold, the prompt has been reached.
    const std::string_view line = session.CurrentLine();
    if (Holds(line, kComputerPrompt)) {
      position = kDonePosition;
    } else if (Holds(line, "ommand") && Holds(line, "\x1b")) {
      position = 3;
    }
  }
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
