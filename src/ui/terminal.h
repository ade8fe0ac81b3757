#pragma once

#include <chrono>
#include <optional>
#include <span>

#include "ui/cell_buffer.h"
#include "ui/event.h"
#include "ui/geometry.h"

namespace nvq::ui {

// The screen and the keyboard and mouse, as the application uses them. The real one drives the
// user's terminal; the headless one is a virtual screen that tests script.
class Terminal {
 public:
  virtual ~Terminal() = default;

  virtual Point Size() = 0;
  // Shows the cells; the text cursor at cursor, hidden when nullopt.
  virtual void Present(const CellBuffer& screen, std::optional<Point> cursor) = 0;
  // The next input event if one is waiting; never blocks.
  virtual std::optional<Event> PollEvent() = 0;
  // Blocks until input is waiting on the terminal or one of fds becomes readable, or until the
  // timeout has passed.
  virtual void WaitForInput(std::span<const int> fds, std::chrono::milliseconds timeout) = 0;
  // As above, and also returns when one of writeFds can take more output (a connect that
  // completes, a send buffer with room again). A terminal that cannot wait for that waits for
  // input only.
  virtual void WaitForInput(std::span<const int> fds, std::span<const int> writeFds,
                            std::chrono::milliseconds timeout) {
    static_cast<void>(writeFds);
    WaitForInput(fds, timeout);
  }
  // True once a scripted terminal has delivered all its input; a real terminal never is.
  virtual bool InputExhausted() const { return false; }
  // True when a scripted terminal is about to look at the screen, so that the application shows
  // it even in the middle of a busy idle streak.
  virtual bool NeedsFreshScreen() const { return false; }
  // Sounds the terminal's bell.
  virtual void Beep() {}
};

}  // namespace nvq::ui
