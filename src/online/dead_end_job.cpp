/*
 * Looks for dead ends one candidate at a time, as a state machine over session.Step. The courses
 * that PlotCourse requests store their warps in the sector store, and the job learns of a second
 * way out only by reading the candidate's record again. WorkSector, Neighbour, RandomTarget and
 * Tries live in the session and carry the candidate from one pass to the next.
 */
#include "online/dead_end_job.h"

#include "online/dialogue_primitives.h"
#include "universe/sector_store.h"

namespace nvq {
namespace {

constexpr std::uint16_t kActivateEnd = 10;
// The same value as kActivateEnd: the search starts at the Step where ActivateComputer ends.
constexpr std::uint16_t kSearch = 10;
constexpr std::uint16_t kExamine = 20;
constexpr std::uint16_t kOneWayCheck = 30;
constexpr std::uint16_t kStartTries = 40;
constexpr std::uint16_t kDrawTarget = 50;
constexpr std::uint16_t kRandomCourse = 60;
constexpr std::uint16_t kRandomCourseDone = 70;
constexpr std::uint16_t kEndCandidate = 80;
// The draw that finds Tries at this value ends the candidate after four courses.
constexpr std::uint16_t kTriesLimit = 5;

void Finish(OnlineJobContext& session) {
  session.ShowStatus("Dead-end Mapping finished");
  session.Step = OnlineJobContext::kStepFinished;
}

// The second warp slot being zero is what stands for "exactly one warp", so this relies on the
// slots being filled from the front.
bool IsCandidate(const SectorRecord& rec) {
  return rec.Explored == 0 && rec.Warps[0] != 0 && rec.Warps[1] == 0;
}

}  // namespace

std::uint16_t RandomUnexploredSector(OnlineJobContext& session) {
  SectorStore& store = session.Store();
  SectorRecord rec;
  bool anyUnexplored = false;
  for (long s = 1; s <= store.SectorCount() && !anyUnexplored; ++s) {
    store.ReadSectorInto(rec, s);
    anyUnexplored = rec.Explored == 0;
  }
  if (!anyUnexplored) return 0;
  // Drawing again until an unexplored sector turns up favours none of them. The scan above has to
  // come first, because with every sector explored this loop would never end.
  for (;;) {
    const auto r = static_cast<std::uint16_t>(session.RandomNumber(store.SectorCount()));
    store.ReadSectorInto(rec, r);
    if (rec.Explored == 0) return r;
  }
}

void DeadEndJob::StepProcedure(OnlineJobContext& session, OnlineProgramState& program) {
  SectorStore& store = session.Store();
  if (session.Step < kActivateEnd) {
    session.WorkSector = store.DeadEndResume;
    ActivateComputer(session, program);
  }
  if (session.Step == kSearch) {
    session.ShowStatus("Searching dead-end sector");
    if (session.WorkSector >= store.SectorCount()) {
      Finish(session);
    } else {
      session.Step = kExamine;
    }
  }
  if (session.Step == kExamine) Examine(session);
  if (session.Step >= kOneWayCheck && session.Step < kStartTries) {
    // The shortcut applies only before the course has been entered. Once PlotCourse has set
    // SubBase the dialogue must run to its end, even if the warp has become known meanwhile.
    if (session.SubBase == OnlineJobContext::kNoSubBase &&
        store.HasWarp(session.Neighbour, session.WorkSector)) {
      // Skips to the Step that PlotCourse would have ended at, 30 + 10 = 40.
      session.Step = static_cast<std::uint16_t>(session.Step + 10);
    } else {
      PlotCourse(session, session.Neighbour, session.WorkSector);
    }
  }
  if (session.Step == kStartTries) {
    session.ShowStatus("Checking for additional warp");
    session.Tries = 0;
    session.Step = kDrawTarget;
  }
  if (session.Step == kDrawTarget) DrawTarget(session);
  if (session.Step >= kRandomCourse && session.Step < kRandomCourseDone) {
    PlotCourse(session, session.WorkSector, session.RandomTarget);
  }
  // The check for kDrawTarget stands above, so the next target is drawn on the following pass.
  if (session.Step == kRandomCourseDone) session.Step = kDrawTarget;
  if (session.Step == kEndCandidate) EndCandidate(session);
}

// One sector per pass: a candidate moves on to the one-way check, anything else to the next
// sector.
void DeadEndJob::Examine(OnlineJobContext& session) const {
  SectorStore& store = session.Store();
  store.GetSector(session.WorkSector);
  // Step stays at kExamine for a sector that is no candidate, so the next pass goes straight on
  // with the following one.
  if (!IsCandidate(store.CurSector)) {
    ++session.WorkSector;
    store.GetSector(session.WorkSector);
    if (session.WorkSector >= store.SectorCount()) Finish(session);
    return;
  }
  session.Neighbour = store.CurSector.Warps[0];
  session.Step = kOneWayCheck;
  session.ShowStatus("Checking for one-way warp");
}

void DeadEndJob::DrawTarget(OnlineJobContext& session) const {
  SectorStore& store = session.Store();
  // Tries counts draws and not courses: draws 1 to 4 each lead to a course, and the fifth only
  // ends the candidate.
  ++session.Tries;
  session.RandomTarget = RandomUnexploredSector(session);
  // Reads the record afresh, since the last course may have added a warp. EndCandidate runs in the
  // same pass and relies on CurSector still holding this record.
  store.GetSector(session.WorkSector);
  if (store.CurSector.Warps[1] == 0 && session.Tries < kTriesLimit) {
    session.Step = kRandomCourse;
  } else {
    session.Step = kEndCandidate;
  }
}

void DeadEndJob::EndCandidate(OnlineJobContext& session) const {
  SectorStore& store = session.Store();
  // Four courses that left the candidate with one known warp confirm it; a second warp learnt
  // from the fourth course does not.
  if (session.Tries == kTriesLimit && store.CurSector.Warps[1] == 0) {
    session.ReportDeadEnd(session.WorkSector);
  }
  // Stored before the increment, so a later run begins again with this candidate. Sectors passed
  // over in Examine do not move the resume point.
  store.DeadEndResume = session.WorkSector;
  ++session.WorkSector;
  session.Step = kSearch;
}

}  // namespace nvq
