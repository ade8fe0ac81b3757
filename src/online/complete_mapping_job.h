#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "online/complete_mapping_plan.h"
#include "online/course_pipeline.h"
#include "online/online_session.h"

namespace nvq {

class FileSystem;

// How the complete-mapping job runs: the courses it may have outstanding, and the file its plan
// is kept in between runs (empty: the plan is not kept).
struct CompleteMappingSettings {
  // 16 outstanding courses hide a round trip of up to about 16 host answers: at 50 ms and a
  // host that answers in a millisecond or two that is some 300 courses a second, and no more
  // than 16 requests are ever in the host's input when it drops them.
  static constexpr int kDefaultPipeline = 16;
  int pipeline = kDefaultPipeline;
  std::string statePath;
};

// The state file of a database: beside it, with ".map-state" appended to its name.
std::string MappingStatePath(const std::string& databasePath);

// Complete mapping (OnlineMode 5): courses chosen by a CompleteMappingPlan, plotted through a
// CoursePipeline, each display stored as the course evaluation stores it. The plan is saved to
// the state file every few hundred courses, when it ends and when the job goes (a cancelled
// dialog, the end of nvq-cli), and taken up from there by the next run.
//   Step 0       reads the state, chooses the first courses
//   Step 2..12   ActivateComputer
//   Step 12      the courses, until the plan expects nothing more
class CompleteMappingJob final : public OnlineJob, private CourseSource {
 public:
  static constexpr std::int64_t kSaveEveryCourses = 500;
  static constexpr std::chrono::milliseconds kProgressEvery{500};

  explicit CompleteMappingJob(CompleteMappingSettings settings);
  ~CompleteMappingJob() override;

  void StepProcedure(OnlineJobContext& session, OnlineProgramState& program) override;

  static constexpr std::string_view kFinishedText = "Mapping complete: ";
  // "Complete: 1200 courses, 3456 warps, ~80 left" (the estimate once there is one), and
  // "1 by 1: ..." once pipelining is off; short enough for the window's status field.
  static std::string ProgressText(const CompleteMappingPlan::Progress& progress, bool pipelined);

 private:
  void Start(OnlineJobContext& session);
  void ShowProgress(OnlineJobContext& session);
  void SaveState();
  std::optional<CourseEnds> NextCourse() override;
  void CourseShown(CourseEnds asked, std::span<const std::uint16_t> path) override;
  void CourseLost(CourseEnds asked) override;

  CompleteMappingSettings settings_;
  std::unique_ptr<CompleteMappingPlan> plan_;
  CoursePipeline pipeline_;
  FileSystem* files_ = nullptr;  // the session's, which outlives the job
  std::int64_t savedAt_ = 0;     // the course count at the last save
  std::chrono::steady_clock::time_point shownAt_{};
  std::string saveError_;  // of the last save that failed, until it is shown
};

}  // namespace nvq
