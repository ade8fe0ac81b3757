#pragma once

#include <chrono>
#include <deque>
#include <memory>
#include <vector>

#include "base/operation_feedback.h"
#include "platform/clock.h"
#include "ui/cell_buffer.h"
#include "ui/desktop.h"
#include "ui/group.h"
#include "ui/history_lists.h"
#include "ui/terminal.h"

namespace nvq::ui {

class MenuBar;
class StatusLine;
class Application;

// While it exists, the event loop also wakes up when fd becomes readable (and, forWrite, when it
// can take more output); the idle event that follows lets the view that registered it go on.
class DescriptorWatch {
 public:
  DescriptorWatch(Application& app, int fd, bool forWrite = false);
  ~DescriptorWatch();
  DescriptorWatch(const DescriptorWatch&) = delete;
  DescriptorWatch& operator=(const DescriptorWatch&) = delete;

 private:
  Application& app_;
  int fd_;
  bool forWrite_;
};

// The whole screen: menu bar on the top row, status line on the bottom row, the desktop between
// them, and the event loop. A program derives from it, installs its menu bar and status line in
// its constructor and handles its commands in HandleEvent after calling this class's.
class Application : public Group {
 public:
  Application(Terminal& terminal, Clock& clock);
  ~Application() override;

  Application* AsApplication() override { return this; }

  Desktop& GetDesktop() { return *desktop_; }
  MenuBar* GetMenuBar() const { return menuBar_; }
  StatusLine* GetStatusLine() const { return statusLine_; }
  void SetMenuBar(std::unique_ptr<MenuBar> menuBar);
  void SetStatusLine(std::unique_ptr<StatusLine> statusLine);

  // The history lists of every input line of the run.
  HistoryLists& Histories() { return histories_; }
  // Status and progress boxes on the desktop for long operations.
  OperationFeedback& Feedback() { return *feedback_; }
  Terminal& GetTerminal() { return terminal_; }
  Clock& GetClock() { return clock_; }
  // The cells as last drawn.
  const CellBuffer& Screen() const { return screen_; }

  // Runs the event loop until cmQuit (or until a scripted terminal runs out of input).
  void Run();
  // Runs view modally and returns the command it ended with. A view that is not inserted yet is
  // inserted into the desktop for the run and taken out again afterwards. A view that is not
  // Valid(cmValid) does not run; the result is then cmCancel.
  Command ExecView(View& view);
  // Asks the view whether it can run (cmValid).
  bool ValidView(View& view) { return view.Valid(cmValid); }
  // The view the loop runs now: the innermost ExecView, else the application itself.
  View* ModalView() const;
  // Whether view runs modally, innermost or below another modal view.
  bool IsExecuting(const View& view) const;
  void EndModal(Command command) override;
  void PostCommand(Command command);
  // Ends every modal view and then the loop itself, and runs no view from now on: the program
  // was asked from outside to end (a signal).
  void EndAll(Command command);
  bool EndingAll() const { return endingAll_; }

  // Draws and shows the screen now if anything changed; long operations call it (through their
  // status and progress boxes) without returning to the event loop.
  void Flush();
  void MarkDirty() { dirty_ = true; }

  std::unique_ptr<DescriptorWatch> WatchDescriptor(int fd, bool forWrite = false);
  void SetMouseCapture(View* view) { mouseCapture_ = view; }
  void ReleaseMouseCapture(View* view);
  // Drops every reference the loop holds to view or its children (called when it is removed).
  void ForgetView(View& view);
  // Destroys a view once the current event has been handled (a window closing itself).
  void DestroyLater(std::unique_ptr<View> view);

  // Called whenever the loop has no input; does nothing unless a program needs it to.
  virtual void Idle();
  void HandleEvent(Event& event) override;
  void Draw(Canvas& canvas) override;

  // The shortest time between two frames shown while the screen changes on its own (busy idle
  // work, input on a watched descriptor); the effect of a key is shown at once.
  static constexpr std::chrono::milliseconds kFrameInterval{40};
  static constexpr std::chrono::milliseconds kWaitTimeout{50};
  static constexpr std::chrono::milliseconds kDoubleClickInterval{400};

 private:
  friend class DescriptorWatch;

  void RunModal(View& view);
  // A frame interval has passed since the screen was last shown.
  bool FrameDue();
  // F1: the help of the innermost focused view of modal that has one, in a window of its own.
  void ShowHelpFor(View& modal);
  std::optional<Event> NextEvent();
  void Dispatch(Event& event, View& modal);
  void HandleResize();
  void DestroyDeferred();
  std::optional<Point> FocusedCursor();

  Terminal& terminal_;
  Clock& clock_;
  CellBuffer screen_;
  Desktop* desktop_ = nullptr;
  MenuBar* menuBar_ = nullptr;
  StatusLine* statusLine_ = nullptr;
  HistoryLists histories_;
  std::unique_ptr<OperationFeedback> feedback_;

  std::vector<View*> modalStack_;
  std::deque<Command> posted_;
  std::vector<int> watchedFds_;
  std::vector<int> watchedWriteFds_;
  std::vector<std::unique_ptr<View>> deferred_;
  View* mouseCapture_ = nullptr;

  bool dirty_ = true;
  bool showingHelp_ = false;
  bool endingAll_ = false;
  bool inputToShow_ = false;  // an input event was handled since the last idle round
  std::chrono::steady_clock::time_point lastFlush_{};
  std::chrono::steady_clock::time_point lastPress_{};
  Point lastPressAt_{-1, -1};
};

}  // namespace nvq::ui
