#include "online/online_session.h"

#include <string>
#include <tuple>
#include <utility>

#include "online/line_address.h"
#include "platform/clock.h"
#include "platform/output_file.h"

namespace nvq {
namespace {
constexpr char kLineFeed = 10;
constexpr char kCarriageReturn = 13;
constexpr std::string_view kDeadEndsFile = "deadends.txt";
constexpr std::string_view kComputerPromptText = "(?=Help)?";
}  // namespace

OnlineSession::OnlineSession(OnlineSessionServices services, ComDriver& driver,
                             std::optional<LineSettings> settings, int onlineMode,
                             std::unique_ptr<OnlineJob> job)
    : services_(std::move(services)),
      port_(settings ? settings->port : 0),
      ownLine_(settings.has_value()),
      job_(std::move(job)),
      log_(std::make_shared<SessionLog>(services_.files, services_.output, services_.programDir)),
      start_(services_.clock.Now()),
      lastReceived_(start_) {
  OnlineMode = static_cast<std::uint16_t>(onlineMode);
  received_.reserve(kPassBytes);
  if (settings) driver.ComOpen(*settings);
  connection_ = driver.Connection();
  if (connection_ == nullptr) return;
  // What the host sent since the last session is read into this session's log, not that one's.
  if (ownLine_) connection_->SetIdleSink(nullptr);
  // The game waits where the last job left it, at the computer prompt it printed then; a job
  // that has to activate the computer first waits for what its keys bring instead.
  if (connection_->Game().ComputerReady) {
    for (const char ch : connection_->UnfinishedLine()) history_.Append(ch);
  }
  switch (connection_->Line().State()) {
    case LineState::kConnecting:
      ShowStatus("Connecting to " + LineTitle() + "...");
      break;
    case LineState::kOpen:
      ShowStatus(OpenedText());
      break;
    case LineState::kFailed:
    case LineState::kClosed:
      // A missing device or a refused address says so at once.
      CheckLine();
      break;
  }
}

OnlineSession::~OnlineSession() {
  if (connection_ != nullptr && !lineLost_) {
    // What has arrived is logged, and tells where the game is: a job that ended, or was left,
    // anywhere but at the computer prompt leaves the next one to activate the computer again.
    Drain();
    if (connection_->UnfinishedLine().find(kComputerPromptText) == std::string::npos) {
      connection_->Game().ComputerReady = false;
    }
  }
  log_->Flush();
  // The game goes on without a session: what the host sends until the next session reads it, or
  // until the connection is closed, goes into this log. The proxy logs its own connection.
  if (connection_ != nullptr && ownLine_ && !lineLost_) {
    connection_->SetIdleSink([log = log_](std::string_view bytes) {
      log->Write(bytes);
      log->Flush();
    });
  }
  // A connect that has not been made yet has no game to keep: ending the session gives it up.
  if (connection_ != nullptr && connection_->Line().State() == LineState::kConnecting) {
    connection_->Close();
  }
}

std::string OnlineSession::LineTitle() const {
  if (!ownLine_ && connection_ != nullptr) return connection_->Line().Name();
  std::string title = "COM " + std::to_string(port_ + 1);
  if (connection_ != nullptr) title += " (" + connection_->Line().Name() + ")";
  return title;
}

std::string OnlineSession::OpenedText() const {
  const std::optional<LineAddress> address = ParseLineAddress(connection_->Line().Name());
  const bool device = address && address->kind == LineAddress::Kind::kDevice;
  return (device ? "Opened " : "Connected to ") + LineTitle();
}

bool OnlineSession::LineOpen() const {
  return !lineLost_ && connection_ != nullptr && connection_->Line().State() == LineState::kOpen;
}

bool OnlineSession::JobMayStep() {
  const GameLine* line = connection_ != nullptr ? &connection_->Line() : nullptr;
  if (lineLost_ || line == nullptr) return false;
  if (line->State() == LineState::kOpen && !lineSeenOpen_) {
    lineSeenOpen_ = true;
    quietSince_ = services_.clock.Now();
    if (Step == 0 && status_.starts_with("Connecting to ")) ShowStatus(OpenedText());
  }
  // A line that ended after it was open still has its last bytes to show.
  return lineSeenOpen_ && line->State() != LineState::kConnecting;
}

void OnlineSession::WatchForPrompt() {
  if (promptSeen_ || !quietSince_ || Step >= kStepFinished) return;
  // "ommand" is in both of the game's prompts, with or without colour codes.
  constexpr std::string_view kPromptMark = "ommand";
  if (connection_->Game().ComputerReady ||
      CurrentLine().find(kPromptMark) != std::string_view::npos ||
      PreviousLine(1).find(kPromptMark) != std::string_view::npos) {
    promptSeen_ = true;
    if (awaitingShown_ && status_ == kAwaitingPromptText) ShowStatus(statusBeforeAwaiting_);
    return;
  }
  if (!received_.empty()) quietSince_ = services_.clock.Now();
  if (!awaitingShown_ && services_.clock.Now() - *quietSince_ >= kPromptPatience) {
    awaitingShown_ = true;
    statusBeforeAwaiting_ = status_;
    ShowStatus(kAwaitingPromptText);
  }
}

int OnlineSession::WaitDescriptor() const {
  if (!running_ || lineLost_ || connection_ == nullptr) return -1;
  return connection_->Line().Descriptor();
}

OnlineSession::PassResult OnlineSession::Pass() {
  PassResult result;
  // A connection that has ended is read no more: nothing on it belongs to this job now.
  if (!running_ || lineLost_) return result;
  result.ran = true;
  const ReadTurn::Scope turn(connection_ != nullptr ? &connection_->Turn() : nullptr,
                             services_.clock);
  result.lineCompleted = Read(true);
  result.bytesRead = received_.size();
  if (Step < kStepFinished && JobMayStep() && job_ != nullptr) {
    const auto before = std::tie(Step, SubBase, WorkSector, Tries);
    const std::tuple<std::uint16_t, std::uint16_t, std::uint16_t, std::uint16_t> was = before;
    job_->StepProcedure(*this, connection_->Game());
    result.jobMoved = was != before;
  }
  if (running_ && !lineLost_) WatchForPrompt();
  CheckLine();
  // What the job typed goes out now, not after the next wait.
  if (connection_ != nullptr && !lineLost_) connection_->Pump();
  if (std::optional<std::string> failure = log_->TakeFailure()) {
    ShowStatus(std::string(kLogFailedText) + *failure);
  }
  result.moreWaiting = (connection_ != nullptr && connection_->Pending() > 0) ||
                       (!result.lineCompleted && result.bytesRead >= kPassBytes);
  if (!result.lineCompleted && !result.moreWaiting) log_->Flush();
  return result;
}

std::size_t OnlineSession::Drain() {
  if (connection_ == nullptr) return 0;
  const ReadTurn::Scope turn(&connection_->Turn(), services_.clock);
  Read(false);
  log_->Flush();
  return received_.size();
}

bool OnlineSession::Read(bool oneLine) {
  received_.clear();
  bool lineEnded = false;
  if (connection_ == nullptr) return false;
  while (!(oneLine && lineEnded) && received_.size() < kPassBytes && connection_->CharReady()) {
    const char ch = static_cast<char>(connection_->ReadChar());
    received_.push_back(ch);
    if (ch == kLineFeed) {
      lineEnded = true;
      ++linesReceived_;
      history_.EndLine();
    } else if (ch != kCarriageReturn) {
      history_.Append(ch);
    }
  }
  if (!received_.empty()) lastReceived_ = services_.clock.Now();
  log_->Write(received_);
  return lineEnded;
}

OnlineJobContext::Arrival OnlineSession::CurrentArrival() const {
  return {
      linesReceived_, history_.CurrentHadEscape(),
      std::chrono::duration_cast<std::chrono::milliseconds>(services_.clock.Now() - lastReceived_)};
}

void OnlineSession::CheckLine() {
  if (lineLost_ || connection_ == nullptr) return;
  const GameLine* line = &connection_->Line();
  switch (line->State()) {
    case LineState::kConnecting:
      return;
    case LineState::kOpen:
      return;
    case LineState::kFailed:
    case LineState::kClosed:
      break;
  }
  // What arrived before the end is still read, logged and shown to the job first.
  if (connection_->Pending() > 0) return;
  lineLost_ = true;
  stoppedAt_ = services_.clock.Now();
  log_->Flush();
  std::string text;
  if (line->State() == LineState::kClosed) {
    text = line->Reason().empty() ? "Connection closed by the host" : line->Reason();
  } else {
    text = (lineSeenOpen_ ? "" : "Cannot open ") + LineTitle() + ": " + line->Reason();
  }
  if (Step < kStepFinished) {
    Step = kStepFinished;
    ShowStatus(text);
  }
}

void OnlineSession::ShowStatus(std::string_view text) {
  status_.assign(text);
  if (listener_.status) listener_.status(status_);
}

void OnlineSession::SendText(std::string_view bytes) {
  if (!LineOpen()) return;
  for (const char ch : bytes) connection_->Send(std::string_view(&ch, 1));
}

void OnlineSession::SendNumber(unsigned number) {
  SendText(std::to_string(number) + kCarriageReturn);
}

void OnlineSession::Start() {
  if (running_) return;
  running_ = true;
  failurePaused_ = false;
  if (quietSince_) quietSince_ = services_.clock.Now();
  ShowStatus(savedStatus_);
}

void OnlineSession::Pause() {
  // A second Pause would otherwise save the paused text as the status that Start restores.
  if (!running_) return;
  running_ = false;
  savedStatus_ = status_;
  ShowStatus(kPausedText);
}

void OnlineSession::FailurePause() {
  log_->Flush();
  Pause();
  failurePaused_ = true;
}

std::chrono::steady_clock::time_point OnlineSession::Now() const {
  return services_.clock.Now();
}

std::chrono::seconds OnlineSession::Elapsed() const {
  const auto until = stoppedAt_.value_or(services_.clock.Now());
  return std::chrono::duration_cast<std::chrono::seconds>(until - start_);
}

std::string OnlineSession::ElapsedText(std::chrono::seconds elapsed) {
  // Minutes are not carried into hours: 7507 seconds give 125 and 7, shown as "125:07".
  const long long total = elapsed.count() < 0 ? 0 : elapsed.count();
  const auto twoDigits = [](long long value) {
    return (value < 10 ? "0" : "") + std::to_string(value);
  };
  return twoDigits(total / 60) + ":" + twoDigits(total % 60);
}

std::uint32_t OnlineSession::RandomNumber(std::uint32_t upper) {
  // The distribution requires its lower bound not to exceed the upper, so 0 is answered with 0,
  // outside the usual range.
  if (upper == 0) return 0;
  std::uniform_int_distribution<std::uint32_t> draw(1, upper);
  return draw(services_.random);
}

void OnlineSession::ReportDeadEnd(std::uint16_t sector) {
  const std::string path = services_.programDir + std::string(kDeadEndsFile);
  std::string error;
  std::unique_ptr<OutputFile> file = services_.output.OpenForAppending(path, error);
  // The chain stops at the first failing step, leaving that step's message in error. A failed
  // write only extends the status; the listener hears of the dead end either way.
  const bool written =
      file != nullptr && file->Write(std::to_string(sector) + "\n", error) && file->Flush(error);
  std::string text = "Dead end " + std::to_string(sector) + " confirmed";
  if (!written) text += "; " + std::string(kDeadEndsFile) + " not written: " + error;
  ShowStatus(text);
  if (listener_.deadEnd) listener_.deadEnd(sector);
}

}  // namespace nvq
