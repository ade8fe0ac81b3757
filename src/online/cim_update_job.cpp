#include "online/cim_update_job.h"

#include <string>
#include <string_view>
#include <utility>

#include "base/operation_feedback.h"
#include "capture/cim_evaluation.h"
#include "online/dialogue_primitives.h"

namespace nvq {
namespace {

constexpr std::uint16_t kAwaitPrompt = 10;
constexpr std::uint16_t kStartCim = 20;
constexpr std::uint16_t kCopyLines = 30;
constexpr std::uint16_t kEvaluate = 40;

static_assert(CimUpdateJob::kSpoolFirstLine.size() == 48);

std::string SpoolPath(const OnlineJobContext& session) {
  return session.ProgramDir() + "spool";
}

// The first line completed after the sequence is mostly the prompt it was typed at, ended by the
// mode's first output ("Computer command ... (?=Help)? : ") or by nothing at all on a host
// that prints its ": " on a line of its own. The spool's first line stands in for the prompt, so
// only what the interrogation mode sent after the help mark follows it.
std::string_view AfterPrompt(std::string_view line) {
  constexpr std::string_view kHelpMark = "(?=Help)?";
  const std::size_t mark = line.find(kHelpMark);
  if (mark == std::string_view::npos || line.find("Computer") == std::string_view::npos) {
    return line;
  }
  line.remove_prefix(mark + kHelpMark.size());
  const std::size_t text = line.find_first_not_of(' ');
  return text == std::string_view::npos ? std::string_view() : line.substr(text);
}

}  // namespace

void CimUpdateJob::StepProcedure(OnlineJobContext& session, OnlineProgramState& program) {
  if (session.Step < kAwaitPrompt) ActivateComputer(session, program);
  if (session.Step == kAwaitPrompt &&
      session.CurrentLine().find("(?=Help)?") != std::string_view::npos) {
    session.Step = kStartCim;
  }
  if (session.Step == kStartCim) CreateSpool(session);
  // A line counts as new when it differs from LastLine, so a pass made before the game completes
  // another line copies nothing.
  if (session.Step == kCopyLines && session.PreviousLine(1) != session.LastLine) {
    CopyLine(session);
  }
  if (session.Step == kEvaluate) Evaluate(session);
}

void CimUpdateJob::CreateSpool(OnlineJobContext& session) {
  session.ShowStatus("Init Computer Interrogration Mode (CIM)");
  std::string error;
  spool_ = session.Output().CreateReplacing(SpoolPath(session), error);
  if (!spool_) {
    Fail(session, "");
    return;
  }
  if (!spool_->Write(kSpoolFirstLine, error)) {
    Fail(session, error);
    return;
  }
  session.Step = kCopyLines;
  firstLine_ = true;
  session.SendText(session.CimSequence());
  session.LastLine = std::string(session.PreviousLine(1));
  session.ShowStatus("Reading data from Computer Interrogration Mode");
}

void CimUpdateJob::CopyLine(OnlineJobContext& session) {
  session.LastLine = std::string(session.PreviousLine(1));
  std::string_view text = session.LastLine;
  if (std::exchange(firstLine_, false)) text = AfterPrompt(text);
  std::string error;
  if (!spool_->Write(std::string(text) + "\n", error)) {
    Fail(session, error);
    return;
  }
  if (session.LastLine.find("ENDINTERROG") == std::string::npos) return;
  const bool flushed = spool_->Flush(error);
  spool_.reset();
  if (!flushed) {
    Fail(session, error);
    return;
  }
  session.Step = kEvaluate;
}

void CimUpdateJob::Evaluate(OnlineJobContext& session) {
  session.ShowStatus("Evaluating captured data");
  session.Step = OnlineJobContext::kStepFinished;
  SilentFeedback feedback;
  const CimEvaluationResult result =
      EvaluateCimFile(SpoolPath(session), false, session.Store(), session.Files(), feedback);
  // What the report held is not judged here, but a spool that could not be read back is no
  // success.
  if (!result.opened || result.readError) {
    failed_ = true;
    session.ShowStatus("I/O Error");
    return;
  }
  session.ShowStatus("CIM successfully terminated");
}

// A spool that cannot be created or written ends the job; nothing more is sent to the game. A
// write that fails after the spool was created says why.
void CimUpdateJob::Fail(OnlineJobContext& session, const std::string& reason) {
  spool_.reset();
  failed_ = true;
  session.ShowStatus(reason.empty() ? "I/O Error" : "I/O Error: " + reason);
  session.Step = OnlineJobContext::kStepFinished;
}

}  // namespace nvq
