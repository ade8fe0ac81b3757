#pragma once

#include <cstdint>

#include "online/online_session.h"

namespace nvq {

// Dead-end mapping (OnlineMode 4): from DeadEndResume upward, every sector below SectorCount that
// is unexplored and shows exactly one known warp is a candidate. A course from its neighbour
// back to it (unless the neighbour already leads back) and up to four courses from it to random
// unexplored sectors look for a second way out; a candidate still showing one warp is reported
// as a confirmed dead end. DeadEndResume follows each examined candidate.
//   Step 0..10   ActivateComputer (WorkSector := DeadEndResume)
//   Step 10      starts the search, or finishes past the last sector
//   Step 20      examines one sector per pass
//   Step 30..40  the course neighbour -> candidate, unless the neighbour leads back already
//   Step 40      starts the random courses
//   Step 50      draws the next random target, or ends the tries
//   Step 60..70  the course candidate -> random target
//   Step 80      confirms the dead end when four courses found no second warp
class DeadEndJob final : public OnlineJob {
 public:
  void StepProcedure(OnlineJobContext& session, OnlineProgramState& program) override;

 private:
  void Examine(OnlineJobContext& session) const;
  void DrawTarget(OnlineJobContext& session) const;
  void EndCandidate(OnlineJobContext& session) const;
};

// A uniformly drawn sector in 1..SectorCount() that is not explored; 0 when every sector is
// explored. Reads records without touching CurSector.
std::uint16_t RandomUnexploredSector(OnlineJobContext& session);

}  // namespace nvq
