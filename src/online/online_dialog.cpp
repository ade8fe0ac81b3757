/*
 * Builds the session window and drives the session from the event loop. HandleEvent is the hub: it
 * acts on Start and Pause, lets the base dialog react, then gives the session one pass and shows
 * what that brought. Status text is pushed through the session's listener, while line count, time
 * and history are fetched after a pass. WatchLine then matches the loop's wait to the line's
 * present state.
 */
#include "online/online_dialog.h"

#include <string>

#include "online/online_layout.h"
#include "ui/button.h"
#include "ui/label.h"
#include "ui/view_bounds_rect.h"

namespace nvq {

using namespace online_dialog;

namespace {
constexpr const char* kOnlineHelp =
    "Online Activity\n"
    "\n"
    "The job plays the game by itself; nothing typed here reaches the game\n"
    "Status  what the job does or waits for; Lines  lines received;\n"
    "Time  since the window opened (it stops when the line is lost)\n"
    "The history  the newest lines from the game; scroll back for older ones\n"
    "\n"
    "Ok, Cancel  close the window: the job stops, the game stays connected\n"
    "Pause  stop reading and stepping the job; Start  go on where it was\n"
    "\n"
    "The direct line is the Modem options' COM port, as [lines] in nvq.toml\n"
    "names it: a serial device, telnet://HOST:PORT or tcp://HOST:PORT.\n"
    "With a player's telnet client on the proxy ([proxy] in nvq.toml), the\n"
    "job borrows the proxy's connection instead: log in through the client\n"
    "first; it watches the job, and its keys are held until the job ends.\n";
}  // namespace

// The fields must exist before the first Show call, as each of those writes through a field
// pointer.
TOnlineDialog::TOnlineDialog(OnlineSession& session)
    : ui::Dialog(ui::ToRect(kBounds), std::string(kTitle)), session_(session) {
  help = kOnlineHelp;
  InsertFields();
  InsertButtons();
  InsertHistory();
  SelectNext(false);
  // The session may have set its status before this listener existed, so the first text is
  // fetched.
  ShowStatus(session_.StatusText());
  ShowLines();
  ShowElapsed();
  session_.SetListener({[this](const std::string& text) { ShowStatus(text); }, {}});
}

// The listener holds this, and the session outlives the dialog, so it has to be taken back here.
TOnlineDialog::~TOnlineDialog() {
  session_.SetListener({});
}

// Insert takes over each field and returns a plain pointer; the members only refer to it.
void TOnlineDialog::InsertFields() {
  const auto readOnly = [this](const ViewBounds& bounds, int maxLength) {
    ui::InputLine* field = Insert(std::make_unique<ui::InputLine>(ui::ToRect(bounds), maxLength));
    field->SetSelectable(false);
    return field;
  };
  statusField_ = readOnly(kStatusField, kStatusMaxLength);
  Insert(std::make_unique<ui::Label>(ui::ToRect(kStatusLabel), std::string(kStatusText),
                                     statusField_));
  linesField_ = readOnly(kLinesField, kLinesMaxLength);
  Insert(
      std::make_unique<ui::Label>(ui::ToRect(kLinesLabel), std::string(kLinesText), linesField_));
  timeField_ = readOnly(kTimeField, kTimeMaxLength);
  Insert(std::make_unique<ui::Label>(ui::ToRect(kTimeLabel), std::string(kTimeText), timeField_));
}

// Ok and Cancel carry commands left to ui::Dialog; HandleEvent acts on the other two itself.
void TOnlineDialog::InsertButtons() {
  const auto button = [this](const ViewBounds& bounds, std::string_view text, ui::Command command) {
    Insert(std::make_unique<ui::Button>(ui::ToRect(bounds), std::string(text), command,
                                        ui::Button::kNormal));
  };
  button(kOkButton, kOkText, ui::cmOK);
  button(kCancelButton, kCancelText, ui::cmCancel);
  button(kStartButton, kStartText, cmOnlineStart);
  button(kPauseButton, kPauseText, cmOnlinePause);
}

void TOnlineDialog::InsertHistory() {
  historyBar_ = Insert(std::make_unique<ui::ScrollBar>(ui::ToRect(kHistoryBar)));
  historyView_ = Insert(
      std::make_unique<THistoryView>(ui::ToRect(kHistoryView), historyBar_, session_.History()));
  historyView_->growMode = ui::kGrowHiX | ui::kGrowHiY;
  historyView_->SetLimit(kHistoryLimit.x, kHistoryLimit.y);
}

void TOnlineDialog::ShowStatus(const std::string& text) {
  if (statusField_->Text() == text) return;
  statusField_->SetText(text);
  // A text longer than the field shows its beginning, where it says what it is about.
  statusField_->ShowBeginning();
}

void TOnlineDialog::ShowLines() {
  const std::string text = std::to_string(session_.LinesReceived());
  if (linesField_->Text() == text) return;
  linesField_->SetText(text);
  linesField_->Invalidate();
}

void TOnlineDialog::ShowElapsed() {
  const std::string text = OnlineSession::ElapsedText(session_.Elapsed());
  if (timeField_->Text() == text) return;
  timeField_->SetText(text);
  timeField_->Invalidate();
}

void TOnlineDialog::ShowNewestLines() {
  // The length counts too: a prompt without a line feed moves the pair from {12, 0} to {12, 20}.
  const std::pair<std::int64_t, std::size_t> shown{session_.LinesReceived(),
                                                   session_.History().Current().size()};
  if (shown == shownLines_) return;
  shownLines_ = shown;
  const int lines = session_.History().LineCount();
  historyView_->SetLimit(historyView_->Limit().x, lines);
  // New output also moves a bar that was scrolled back.
  historyBar_->SetValue(lines - kHistoryRows);
  historyView_->Invalidate();
}

// A paused or lost session gives -1, which drops the watch until a descriptor is back.
void TOnlineDialog::WatchLine() {
  ui::Application* app = App();
  const int fd = session_.WaitDescriptor();
  // A connect under way, or keys waiting for room in the send buffer, wake the loop too.
  const bool forWrite = fd >= 0 && session_.LineWantsWrite();
  if (app == nullptr || (fd == watchedFd_ && forWrite == watchedForWrite_)) return;
  // Released first, because a plain assignment would create the new watch while the old one still
  // held the same descriptor.
  watch_.reset();
  watchedFd_ = fd;
  watchedForWrite_ = forWrite;
  if (fd >= 0) watch_ = app->WatchDescriptor(fd, forWrite);
}

void TOnlineDialog::HandleEvent(ui::Event& event) {
  if (event.IsCommand(cmOnlineStart)) session_.Start();
  if (event.IsCommand(cmOnlinePause)) session_.Pause();
  // Noted beforehand, since the base class gets the event by reference and may change it.
  const bool idle = event.kind == ui::EventKind::kIdle;
  ui::Dialog::HandleEvent(event);
  // A closing dialog makes no further pass.
  if (EndState()) {
    watch_.reset();
    watchedFd_ = -1;
    return;
  }
  const OnlineSession::PassResult pass = session_.Pass();
  // Drawing waits until a burst is read: three lines arriving together take three passes without a
  // redraw, and the fourth, completing none, shows them all. Without a pass the time still
  // advances during a pause, but stands still once the line is lost.
  if (!pass.ran) {
    ShowElapsed();
  } else if (!pass.lineCompleted) {
    // Also after a pass that read nothing: the pass before may have ended on a line feed.
    ShowNewestLines();
    if (!pass.moreWaiting) {
      ShowLines();
      ShowElapsed();
    }
  }
  if (pass.ran) {
    // The job's last lesson is marked at once, not after the next period.
    const bool justFinished = !finishSeen_ && session_.JobFinished();
    // Latched, so the immediate check happens once; a lost line also counts as finished.
    finishSeen_ = finishSeen_ || justFinished;
    CheckProgress(justFinished);
  }
  WatchLine();
  if (idle && pass.Busy()) event.busy = true;
}

// With now set the period is ignored, and the first call is always due. A check at 1000 ms blocks
// one at 1400; one arriving at 1700 runs and puts the next at 2200.
void TOnlineDialog::CheckProgress(bool now) {
  ui::Application* app = App();
  if (!progressCheck_ || app == nullptr) return;
  const auto time = app->GetClock().Now();
  if (!now && nextCheck_ && time < *nextCheck_) return;
  nextCheck_ = time + kProgressPeriod;
  progressCheck_();
}

}  // namespace nvq
