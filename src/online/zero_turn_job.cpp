/*
 * Plots courses on the ship computer by matching prompts on the session's current line and sending
 * the answer each one asks for. The job object holds just its kind; the step, the two sectors and
 * the direction live in the session, and the centered resume point in the store, so StepProcedure
 * can be called repeatedly and carries on where it was. Start chooses the first pair of sectors,
 * and EvaluateReply stores a course and chooses the next until MoreCourses says no.
 */
#include "online/zero_turn_job.h"

#include <string_view>

#include "capture/capture_scanning.h"
#include "online/dialogue_primitives.h"
#include "universe/sector_store.h"

namespace nvq {
namespace {

constexpr std::uint16_t kStart = 0;
// Steps 2 to 11 are handed to ActivateComputer, so this job's own prompts start at 12.
constexpr std::uint16_t kActivate = 2;
constexpr std::uint16_t kSendCommand = 12;
constexpr std::uint16_t kSendFirst = 20;
constexpr std::uint16_t kSendSecond = 30;
constexpr std::uint16_t kAwaitReply = 40;
constexpr std::uint16_t kCentre = 1;
// The centre is never a centered course's other end, even when a damaged database names it.
constexpr std::uint16_t kFirstCenteredSector = 2;

bool Holds(std::string_view line, std::string_view text) {
  return line.find(text) != std::string_view::npos;
}

void Finish(OnlineJobContext& session) {
  session.ShowStatus("Zero Turn Mapping finished");
  session.Step = OnlineJobContext::kStepFinished;
}

}  // namespace

// Goes through store.CurSector, whose previous content is lost. A zero in the first warp slot
// counts as no information. An s at or above SectorCount comes back unchanged, which MoreCourses
// reads as nothing left.
std::uint16_t ZeroTurnJob::NoInfoFrom(SectorStore& store, std::uint16_t s) {
  while (s < store.SectorCount()) {
    store.GetSector(s);
    if (store.CurSector.Warps[0] == 0) break;
    ++s;
  }
  return s;
}

std::uint16_t ZeroTurnJob::UnexploredFrom(SectorStore& store, std::uint16_t s) {
  while (s < store.SectorCount()) {
    store.GetSector(s);
    if (store.CurSector.Explored == 0) break;
    ++s;
  }
  return s;
}

void ZeroTurnJob::StepProcedure(OnlineJobContext& session, OnlineProgramState& program) {
  // Separate ifs, not else-ifs, let one call pass through several steps, such as Start and then
  // ActivateComputer. A step set back to kSendCommand at the bottom waits for the next call.
  if (session.Step == kStart) Start(session);
  if (session.Step >= kActivate && session.Step < kSendCommand) {
    ActivateComputer(session, program);
  }
  if (session.Step == kSendCommand && Holds(session.CurrentLine(), "(?=Help)?")) {
    session.ShowStatus("Sending course data");
    session.SendText("f");
    session.Step = kSendFirst;
  }
  if (session.Step == kSendFirst && Holds(session.CurrentLine(), "?")) {
    session.SendNumber(FirstSector(session));
    session.Step = kSendSecond;
  }
  if (session.Step == kSendSecond && Holds(session.CurrentLine(), "sector?")) {
    session.SendNumber(SecondSector(session));
    session.ShowStatus("Waiting for reply...");
    session.Step = kAwaitReply;
  }
  if (session.Step == kAwaitReply && Holds(session.CurrentLine(), "(?=Help)?")) {
    EvaluateReply(session);
  }
}

void ZeroTurnJob::Start(OnlineJobContext& session) const {
  session.ShowStatus("Initializing...");
  SectorStore& store = session.Store();
  if (kind_ == Kind::kLinear) {
    session.WorkSector = NoInfoFrom(store, 1);
    if (session.WorkSector < store.SectorCount()) {
      session.NextSector = NoInfoFrom(store, static_cast<std::uint16_t>(session.WorkSector + 1));
    }
  } else {
    session.CenterToggle = false;
    const std::uint16_t resume =
        store.CenteredResume < kFirstCenteredSector ? kFirstCenteredSector : store.CenteredResume;
    session.WorkSector = UnexploredFrom(store, resume);
  }
  if (MoreCourses(session)) {
    session.Step = kActivate;
  } else {
    Finish(session);
  }
}

void ZeroTurnJob::EvaluateReply(OnlineJobContext& session) const {
  session.ShowStatus("Evaluating course information");
  CourseText course;
  // Without a complete course the sectors and the toggle stay as they are, so the same course
  // remains the current one.
  if (!CollectCourse(session, course)) {
    session.FailurePause();
    return;
  }
  SectorStore& store = session.Store();
  EvaluateCoursePath(course, store);
  if (kind_ == Kind::kLinear) {
    // With sectors 5, 9 and 12 lacking warps, 5 -> 9 is followed by 9 -> 12. The search runs after
    // the course is stored, so it skips sectors that the course has just filled in.
    session.WorkSector = session.NextSector;
    if (session.WorkSector < store.SectorCount()) {
      session.NextSector = NoInfoFrom(store, static_cast<std::uint16_t>(session.WorkSector + 1));
    }
  } else if (session.CenterToggle) {
    session.CenterToggle = false;
    // Moved only after the second course of the pair, so a job stopped between 1 -> s and s -> 1
    // looks at s again.
    store.CenteredResume = static_cast<std::uint16_t>(session.WorkSector + 1);
    session.WorkSector = UnexploredFrom(store, store.CenteredResume);
  } else {
    session.CenterToggle = true;  // the course back to the centre, for the same sector
  }
  if (MoreCourses(session)) {
    session.Step = kSendCommand;
  } else {
    Finish(session);
  }
}

bool ZeroTurnJob::MoreCourses(OnlineJobContext& session) const {
  const std::uint16_t sectors = session.Store().SectorCount();
  // WorkSector is tested first because a linear job leaves NextSector unset or stale once
  // WorkSector has reached the end.
  return session.WorkSector < sectors && (kind_ == Kind::kCentered || session.NextSector < sectors);
}

std::uint16_t ZeroTurnJob::FirstSector(const OnlineJobContext& session) const {
  if (kind_ == Kind::kLinear) return session.WorkSector;
  return session.CenterToggle ? session.WorkSector : kCentre;
}

std::uint16_t ZeroTurnJob::SecondSector(const OnlineJobContext& session) const {
  if (kind_ == Kind::kLinear) return session.NextSector;
  return session.CenterToggle ? kCentre : session.WorkSector;
}

}  // namespace nvq
