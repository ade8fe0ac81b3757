/*
 * Keeps the screen and runs the event loop, with one nested loop for each modal view. ExecView
 * pushes a view on modalStack_, and RunModal turns until that view has an end state, taking posted
 * commands before terminal input. Changes mark the screen dirty; Flush draws it and hands it to
 * the terminal, at a pace RunModal sets. Views given to DestroyLater wait in deferred_ until a
 * loop round begins or a loop ends.
 */
#include "ui/application.h"

#include <algorithm>

#include "ui/desktop_feedback.h"
#include "ui/help_window.h"
#include "ui/menu_bar.h"
#include "ui/status_line.h"

namespace nvq::ui {
namespace {
bool IsInside(const View* view, const View& ancestor) {
  for (const View* v = view; v != nullptr; v = v->Owner()) {
    if (v == &ancestor) return true;
  }
  return false;
}
}  // namespace

DescriptorWatch::DescriptorWatch(Application& app, int fd, bool forWrite)
    : app_(app), fd_(fd), forWrite_(forWrite) {
  app_.watchedFds_.push_back(fd);
  if (forWrite_) app_.watchedWriteFds_.push_back(fd);
}

// One entry is removed from each list, so another watch on the same descriptor stays in force.
DescriptorWatch::~DescriptorWatch() {
  const auto forget = [this](std::vector<int>& fds) {
    auto it = std::find(fds.begin(), fds.end(), fd_);
    if (it != fds.end()) fds.erase(it);
  };
  forget(app_.watchedFds_);
  if (forWrite_) forget(app_.watchedWriteFds_);
}

Application::Application(Terminal& terminal, Clock& clock)
    : Group(Rect{0, 0, terminal.Size().x, terminal.Size().y}),
      terminal_(terminal),
      clock_(clock),
      screen_(terminal.Size().x, terminal.Size().y),
      feedback_(std::make_unique<DesktopFeedback>(*this)) {
  SetSelectable(true);
  // With 80 by 25 cells the desktop takes rows 1 to 23, leaving row 0 to the menu bar and row 24
  // to the status line.
  desktop_ = Insert(std::make_unique<Desktop>(Rect{0, 1, Width(), Height() - 1}));
}

Application::~Application() = default;

void Application::SetMenuBar(std::unique_ptr<MenuBar> menuBar) {
  if (menuBar_ != nullptr) Remove(*menuBar_);
  menuBar_ = Insert(std::move(menuBar));
}

void Application::SetStatusLine(std::unique_ptr<StatusLine> statusLine) {
  if (statusLine_ != nullptr) Remove(*statusLine_);
  statusLine_ = Insert(std::move(statusLine));
}

void Application::Run() {
  SetEndState(std::nullopt);
  RunModal(*this);
}

Command Application::ExecView(View& view) {
  if (endingAll_ || !view.Valid(cmValid)) return cmCancel;
  const bool insertedHere = view.Owner() == nullptr;
  if (insertedHere) desktop_->InsertView(view);
  view.Select();
  // An end state left from an earlier run would end the loop before its first round.
  view.SetEndState(std::nullopt);
  modalStack_.push_back(&view);
  RunModal(view);
  modalStack_.pop_back();
  const Command result = view.EndState().value_or(cmCancel);
  // The owner is asked for again because the view may have been taken out while it ran.
  if (insertedHere && view.Owner() != nullptr) view.Owner()->Remove(view);
  MarkDirty();
  return result;
}

View* Application::ModalView() const {
  return modalStack_.empty() ? const_cast<Application*>(this) : modalStack_.back();
}

bool Application::IsExecuting(const View& view) const {
  return std::find(modalStack_.begin(), modalStack_.end(), &view) != modalStack_.end();
}

void Application::EndModal(Command command) {
  View* modal = ModalView();
  // Calling EndModal on the application itself would lead back here without end.
  if (modal == this) {
    SetEndState(command);
  } else {
    modal->EndModal(command);
  }
}

void Application::EndAll(Command command) {
  endingAll_ = true;
  // The end state is set directly, without asking the views, so each nested loop ends as control
  // returns to it.
  for (View* view : modalStack_) view->SetEndState(command);
  SetEndState(command);
}

void Application::PostCommand(Command command) {
  posted_.push_back(command);
}

void Application::RunModal(View& view) {
  while (!view.EndState()) {
    DestroyDeferred();
    // What a key did is shown at once; what arrived on a watched descriptor or came of busy idle
    // work is shown at most once a frame interval, so a stream of small updates (a job talking
    // with a fast host) is not slowed down by drawing each one.
    if (dirty_ && (inputToShow_ || terminal_.NeedsFreshScreen() || FrameDue())) Flush();
    if (std::optional<Event> event = NextEvent()) {
      inputToShow_ = true;
      Dispatch(*event, view);
      continue;
    }
    inputToShow_ = false;
    Event idle = Event::Of(EventKind::kIdle);
    view.HandleEvent(idle);
    Idle();
    if (idle.busy || view.EndState()) continue;
    if (terminal_.InputExhausted()) {
      // A script has ended and nothing is left to do: close whatever runs, so that no test
      // waits for ever.
      view.EndModal(cmCancel);
      // A view whose EndModal leaves the end state unset is ended here by force, or the loop would
      // go on.
      if (!view.EndState()) view.SetEndState(cmCancel);
      continue;
    }
    // A screen that is not shown now because a frame was shown a moment ago is shown when the
    // wait ends, at the latest when the frame is due: no change stays unseen longer than that.
    std::chrono::milliseconds timeout = kWaitTimeout;
    if (dirty_ && !FrameDue()) {
      const auto left =
          std::chrono::ceil<std::chrono::milliseconds>(lastFlush_ + kFrameInterval - clock_.Now());
      // If the last frame was shown 15 ms ago, 25 ms are left. Rounding up keeps the wait from
      // being set just short of the due time, and the lower bound keeps it from being zero.
      timeout = std::clamp(left, std::chrono::milliseconds(1), kWaitTimeout);
    } else {
      Flush();
    }
    terminal_.WaitForInput(watchedFds_, watchedWriteFds_, timeout);
  }
  DestroyDeferred();
}

bool Application::FrameDue() {
  return clock_.Now() - lastFlush_ >= kFrameInterval;
}

std::optional<Event> Application::NextEvent() {
  if (!posted_.empty()) {
    const Command command = posted_.front();
    posted_.pop_front();
    return Event::OfCommand(command);
  }
  return terminal_.PollEvent();
}

void Application::Dispatch(Event& event, View& modal) {
  if (event.kind == EventKind::kResize) {
    HandleResize();
    return;
  }
  if (event.IsMouse()) {
    if (event.kind == EventKind::kMouseDown) {
      const auto now = clock_.Now();
      event.doubleClick = event.where == lastPressAt_ && now - lastPress_ <= kDoubleClickInterval;
      lastPress_ = now;
      // A double click clears the remembered cell, so of three quick presses on one cell the
      // second is a double click and the third starts afresh.
      lastPressAt_ = event.doubleClick ? Point{-1, -1} : event.where;
    }
    if (mouseCapture_ != nullptr) {
      mouseCapture_->HandleEvent(event);
      return;
    }
    // The modal view sees every mouse event, also outside itself (a popup closes on it).
    modal.HandleEvent(event);
    return;
  }
  // While help is shown, F1 goes to the modal view like other keys, so help windows do not stack.
  if (event.IsKey(kKeyF1) && !showingHelp_) {
    ShowHelpFor(modal);
    return;
  }
  modal.HandleEvent(event);
}

void Application::ShowHelpFor(View& modal) {
  std::string text = modal.help;
  // Follows the focused children inwards; the deepest help text found wins, and the application's
  // own is the last resort.
  for (View* view = &modal; auto* group = dynamic_cast<Group*>(view);) {
    view = group->Current();
    if (view == nullptr) break;
    if (!view->help.empty()) text = view->help;
  }
  if (text.empty()) text = help;
  if (text.empty()) return;
  showingHelp_ = true;
  ShowHelp(*this, text);
  showingHelp_ = false;
}

void Application::HandleEvent(Event& event) {
  Group::HandleEvent(event);
  if (event.IsCommand(cmQuit)) {
    EndModal(cmQuit);
    event.Clear();
  }
}

void Application::Idle() {}

void Application::Draw(Canvas& canvas) {
  canvas.Fill(' ', 0x07);
  DrawChildren(canvas);
}

void Application::Flush() {
  if (!dirty_) return;
  // Cleared before drawing, so a change marked while drawing is kept for the next frame.
  dirty_ = false;
  Canvas canvas(screen_);
  Draw(canvas);
  terminal_.Present(screen_, FocusedCursor());
  lastFlush_ = clock_.Now();
}

std::optional<Point> Application::FocusedCursor() {
  View* view = this;
  while (auto* group = dynamic_cast<Group*>(view)) {
    if (group->Current() == nullptr) break;
    view = group->Current();
  }
  // No cursor is shown when the focus ends at the application, or when the cursor is hidden or
  // lies outside its view or the screen.
  if (view == this || !view->CursorVisible()) return std::nullopt;
  if (!view->Extent().Contains(view->Cursor())) return std::nullopt;
  const Point at = view->MakeGlobal(view->Cursor());
  if (!screen_.Extent().Contains(at)) return std::nullopt;
  return at;
}

void Application::HandleResize() {
  const Point size = terminal_.Size();
  screen_.Resize(size.x, size.y);
  SetBounds({0, 0, size.x, size.y});
  MarkDirty();
}

std::unique_ptr<DescriptorWatch> Application::WatchDescriptor(int fd, bool forWrite) {
  return std::make_unique<DescriptorWatch>(*this, fd, forWrite);
}

void Application::ReleaseMouseCapture(View* view) {
  if (mouseCapture_ == view) mouseCapture_ = nullptr;
}

void Application::ForgetView(View& view) {
  // A capture held by a child of the view is dropped too; with no capture, IsInside gets null and
  // returns false.
  if (IsInside(mouseCapture_, view)) mouseCapture_ = nullptr;
}

void Application::DestroyLater(std::unique_ptr<View> view) {
  if (view) deferred_.push_back(std::move(view));
}

void Application::DestroyDeferred() {
  while (!deferred_.empty()) {
    std::vector<std::unique_ptr<View>> doomed;
    // A destructor may queue further views; swapping first keeps the list being destroyed
    // unchanged, and the outer loop takes the new ones.
    doomed.swap(deferred_);
  }
}

}  // namespace nvq::ui
