/*
 * Runs the mapping as steps: it loads the plan, gets to the computer prompt, then lets the
 * pipeline work until the plan is finished. The pipeline draws its courses from the plan and
 * reports results to it through the CourseSource overrides at the end, which use plan_ unchecked
 * and so need Start to have run. Progress display and periodic saving are paced here, between
 * pipeline steps.
 */
#include "online/complete_mapping_job.h"

#include <utility>

#include "online/dialogue_primitives.h"
#include "platform/file_system.h"
#include "universe/sector_store.h"

namespace nvq {
namespace {

constexpr std::uint16_t kStart = 0;
constexpr std::uint16_t kActivate = 2;
constexpr std::uint16_t kMapping = 12;
constexpr std::string_view kStateSuffix = ".map-state";

}  // namespace

std::string MappingStatePath(const std::string& databasePath) {
  return databasePath + std::string(kStateSuffix);
}

CompleteMappingJob::CompleteMappingJob(CompleteMappingSettings settings)
    : settings_(std::move(settings)), pipeline_(settings_.pipeline) {}

CompleteMappingJob::~CompleteMappingJob() {
  // A cancelled dialog or the end of a command: the next run goes on from here.
  SaveState();
}

std::string CompleteMappingJob::ProgressText(const CompleteMappingPlan::Progress& progress,
                                             bool pipelined) {
  std::string text = std::string(pipelined ? "Complete: " : "1 by 1: ") +
                     std::to_string(progress.courses) + " courses, " +
                     std::to_string(progress.warpsKnown) + " warps";
  if (progress.estimateLeft) text += ", ~" + std::to_string(*progress.estimateLeft) + " left";
  return text;
}

void CompleteMappingJob::StepProcedure(OnlineJobContext& session, OnlineProgramState& program) {
  // Each step that moves on falls through to the next test, so one call can go from loading to the
  // first courses.
  if (session.Step == kStart) Start(session);
  if (session.Step >= kActivate && session.Step < kMapping) ActivateComputer(session, program);
  if (session.Step != kMapping) return;
  const bool busy = pipeline_.Step(session, *this);
  if (session.Step != kMapping) return;  // the failure pause keeps it; nothing else moves it
  const CompleteMappingPlan::Progress progress = plan_->CurrentProgress();
  // Both must hold: a plan that is finished while the pipeline is still busy keeps the job going.
  if (!busy && plan_->Finished()) {
    SaveState();
    session.ShowStatus(std::string(kFinishedText) + std::to_string(progress.courses) +
                       " courses, " + std::to_string(progress.warpsKnown) + " warps");
    session.Step = OnlineJobContext::kStepFinished;
    return;
  }
  if (progress.courses - savedAt_ >= kSaveEveryCourses) SaveState();
  if (session.Now() - shownAt_ >= kProgressEvery) ShowProgress(session);
}

void CompleteMappingJob::Start(OnlineJobContext& session) {
  session.ShowStatus("Initializing...");
  files_ = &session.Files();
  plan_ = std::make_unique<CompleteMappingPlan>(session.Store());
  if (!settings_.statePath.empty()) {
    std::string text;
    std::string error;
    switch (files_->ReadWhole(settings_.statePath, CompleteMappingPlan::kMaxStateBytes, text)) {
      case ReadStatus::kOk:
        if (!plan_->Restore(text, error)) {
          // A refused state only costs a message; the job carries on with the plan it has.
          session.ShowStatus(settings_.statePath + " not used: " + error);
        }
        break;
      case ReadStatus::kCannotOpen:
        break;  // a first run
      default:
        session.ShowStatus(settings_.statePath + " not used: it cannot be read");
        break;
    }
  }
  // Counting starts from what the plan already holds: at 1200 courses after loading, the next
  // periodic save comes at 1700, not at once.
  savedAt_ = plan_->CurrentProgress().courses;
  shownAt_ = session.Now();
  session.Step = kActivate;
}

void CompleteMappingJob::ShowProgress(OnlineJobContext& session) {
  shownAt_ = session.Now();
  if (!saveError_.empty()) {
    // The exchange clears the error, so it takes the place of one progress line and the next shows
    // progress again.
    session.ShowStatus("Plan not saved: " + std::exchange(saveError_, std::string()));
    return;
  }
  // The "1 by 1" label needs both pipelining off and a fallback reason given.
  session.ShowStatus(ProgressText(plan_->CurrentProgress(),
                                  pipeline_.Pipelined() || pipeline_.FallbackReason().empty()));
}

void CompleteMappingJob::SaveState() {
  // The destructor also comes here, possibly before Start has set the plan and the files.
  if (plan_ == nullptr || files_ == nullptr || settings_.statePath.empty()) return;
  std::string error;
  if (!files_->WriteWholeAtomic(settings_.statePath, plan_->SaveText(), error)) {
    saveError_ = settings_.statePath + ": " + error;
  }
  // Moved on after a failed write too, so the periodic save is tried again 500 courses later
  // instead of on every step.
  savedAt_ = plan_->CurrentProgress().courses;
}

std::optional<CourseEnds> CompleteMappingJob::NextCourse() {
  return plan_->Next();
}

void CompleteMappingJob::CourseShown(CourseEnds asked, std::span<const std::uint16_t> path) {
  plan_->Shown(asked, path);
}

void CompleteMappingJob::CourseLost(CourseEnds asked) {
  plan_->Lost(asked);
}

}  // namespace nvq
