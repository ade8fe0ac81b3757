#pragma once

#include <cstdint>

#include "online/online_session.h"

namespace nvq {

class SectorStore;

// Zero-turn mapping: the ship computer plots course after course, which costs no game turns,
// and each answer's steps are stored as warps. Linear (OnlineMode 2) runs between successive
// sectors without warp information, each course starting where the last one ended; centered
// (OnlineMode 3) plots 1 -> s and s -> 1 for every unexplored s from CenteredResume upward and
// moves CenteredResume past s after each pair. The sector numbered SectorCount is never an end
// point of a course.
//   Step 0       chooses the first course
//   Step 2..12   ActivateComputer
//   Step 12      waits for the computer prompt, sends "f"
//   Step 20      waits for "?", sends the first sector
//   Step 30      waits for "sector?", sends the second sector
//   Step 40      waits for the computer prompt, evaluates the course, chooses the next one
class ZeroTurnJob final : public OnlineJob {
 public:
  enum class Kind { kLinear, kCentered };
  explicit ZeroTurnJob(Kind kind) : kind_(kind) {}

  void StepProcedure(OnlineJobContext& session, OnlineProgramState& program) override;

  // The first sector from s upward, below SectorCount, that has no warp information; else
  // SectorCount.
  static std::uint16_t NoInfoFrom(SectorStore& store, std::uint16_t s);
  // The first sector from s upward, below SectorCount, that is not explored; else SectorCount.
  static std::uint16_t UnexploredFrom(SectorStore& store, std::uint16_t s);

 private:
  void Start(OnlineJobContext& session) const;
  void EvaluateReply(OnlineJobContext& session) const;
  bool MoreCourses(OnlineJobContext& session) const;
  std::uint16_t FirstSector(const OnlineJobContext& session) const;
  std::uint16_t SecondSector(const OnlineJobContext& session) const;

  Kind kind_;
};

}  // namespace nvq
