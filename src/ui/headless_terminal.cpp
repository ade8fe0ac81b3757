/*
 * Plays a queued script of input in place of a real terminal and keeps the last presented screen
 * for inspection. The queueing methods return the terminal so that calls can be chained, and
 * PollEvent consumes their steps in order. Checks run inside PollEvent and may queue more steps
 * themselves. The reading methods look at the copy stored by Present, so they show nothing drawn
 * since then.
 */
#include "ui/headless_terminal.h"

#include <cstdio>
#include <cstdlib>

#include "ui/cp437.h"

namespace nvq::ui {

HeadlessTerminal::HeadlessTerminal(int width, int height)
    : size_{width, height}, screen_(width, height) {}

HeadlessTerminal& HeadlessTerminal::Queue(Step step) {
  // While a check runs, insertion_ points at a list local to PollEvent, so new steps play right
  // after that check instead of at the end of the script.
  if (insertion_ != nullptr) {
    insertion_->push_back(std::move(step));
  } else {
    steps_.push_back(std::move(step));
  }
  exhausted_ = false;
  return *this;
}

HeadlessTerminal& HeadlessTerminal::Keys(std::initializer_list<std::string_view> names) {
  for (std::string_view name : names) {
    const std::optional<ui::Key> key = KeyFromName(name);
    if (!key) {
      std::fprintf(stderr, "HeadlessTerminal: unknown key name \"%.*s\"\n",
                   static_cast<int>(name.size()), name.data());
      // Stops the process, so a script cannot run on with a key left out.
      std::abort();
    }
    Key(*key);
  }
  return *this;
}

HeadlessTerminal& HeadlessTerminal::Key(ui::Key key) {
  return Queue(Event::OfKey(key));
}

HeadlessTerminal& HeadlessTerminal::Type(std::string_view text) {
  // Going through unsigned char keeps "\xE1" as key 0xE1 where char is signed.
  for (char c : text) Key(static_cast<ui::Key>(static_cast<unsigned char>(c)));
  return *this;
}

HeadlessTerminal& HeadlessTerminal::Press(Point at) {
  return Queue(Event::OfMouse(EventKind::kMouseDown, at));
}

HeadlessTerminal& HeadlessTerminal::Release(Point at) {
  return Queue(Event::OfMouse(EventKind::kMouseUp, at));
}

HeadlessTerminal& HeadlessTerminal::MoveMouse(Point at) {
  return Queue(Event::OfMouse(EventKind::kMouseMove, at));
}

HeadlessTerminal& HeadlessTerminal::Wheel(Point at, int steps) {
  Event event = Event::OfMouse(EventKind::kWheel, at);
  event.wheel = steps;
  return Queue(event);
}

HeadlessTerminal& HeadlessTerminal::Idle(int count) {
  return Queue(IdleStep{count});
}

HeadlessTerminal& HeadlessTerminal::ResizeTo(int width, int height) {
  return Queue(ResizeStep{{width, height}});
}

HeadlessTerminal& HeadlessTerminal::Then(std::function<void()> check) {
  // Counted here and again when run, so a difference between the counters reveals checks never
  // reached. Probe leaves both alone.
  ++checksQueued_;
  return Queue(CheckStep{std::move(check), true});
}

HeadlessTerminal& HeadlessTerminal::Probe(std::function<void()> probe) {
  return Queue(CheckStep{std::move(probe), false});
}

void HeadlessTerminal::Present(const CellBuffer& screen, std::optional<Point> cursor) {
  screen_ = screen;
  cursor_ = cursor;
  ++presents_;
}

std::optional<Event> HeadlessTerminal::PollEvent() {
  while (!steps_.empty()) {
    Step step = std::move(steps_.front());
    // Removed before it is run, because a check's own steps go to the front of the queue.
    steps_.pop_front();
    if (auto* event = std::get_if<Event>(&step)) return *event;
    if (auto* idle = std::get_if<IdleStep>(&step)) {
      // Idle(3) answers three polls with no event, going back to the front twice; a count of 0
      // still answers one.
      if (--idle->count > 0) steps_.push_front(*idle);
      return std::nullopt;
    }
    if (auto* resize = std::get_if<ResizeStep>(&step)) {
      // The size changes only when the step is played; screen_ keeps its old size until the next
      // Present.
      size_ = resize->size;
      return Event::Of(EventKind::kResize);
    }
    auto& check = std::get<CheckStep>(step);
    std::vector<Step> added;
    insertion_ = &added;
    if (check.counted) ++checksRun_;
    check.run();
    insertion_ = nullptr;
    // Pushed in reverse so that the first step added is played first. The loop then goes on, so
    // one poll can run several checks before it returns.
    for (auto it = added.rbegin(); it != added.rend(); ++it) steps_.push_front(std::move(*it));
  }
  // Set only by a poll that finds the queue empty, not by the one that hands out the last step.
  exhausted_ = true;
  return std::nullopt;
}

// True when the next step is a check, which will read what Present last stored.
bool HeadlessTerminal::NeedsFreshScreen() const {
  return !steps_.empty() && std::holds_alternative<CheckStep>(steps_.front());
}

void HeadlessTerminal::WaitForInput(std::span<const int> fds, std::chrono::milliseconds timeout) {
  WaitForInput(fds, {}, timeout);
}

void HeadlessTerminal::WaitForInput(std::span<const int> fds, std::span<const int> writeFds,
                                    std::chrono::milliseconds) {
  // Returns at once whatever the timeout, only recording the call and its descriptors; each call
  // replaces the previous lists.
  ++waits_;
  waitedFds_.assign(fds.begin(), fds.end());
  waitedWriteFds_.assign(writeFds.begin(), writeFds.end());
}

std::string HeadlessTerminal::Row(int y) const {
  return screen_.RowText(y);
}

std::string HeadlessTerminal::RowUtf8(int y) const {
  std::string text;
  for (int x = 0; x < screen_.Width(); ++x) AppendUtf8(text, CodePointAt(x, y));
  return text;
}

char32_t HeadlessTerminal::CodePointAt(int x, int y) const {
  const Cell cell = screen_.At(x, y);
  return cell.codePoint != 0 ? cell.codePoint : Cp437ToUnicode(cell.ch);
}

int HeadlessTerminal::BackgroundAt(int x, int y) const {
  const Cell cell = screen_.At(x, y);
  // The attribute holds colours 0..7 only; the bright flag adds 8, so blue (1) becomes 9.
  return static_cast<int>(BackgroundOf(cell.attr)) + (cell.brightBackground ? 8 : 0);
}

std::string HeadlessTerminal::Dump() const {
  std::string out;
  for (int y = 0; y < screen_.Height(); ++y) out += RowUtf8(y) + "\n";
  return out;
}

std::optional<Point> HeadlessTerminal::Find(std::string_view text) const {
  for (int y = 0; y < screen_.Height(); ++y) {
    // Searches the code page 437 row, where one byte is one cell and the offset is the column; in
    // UTF-8 it would not be. Text running over a row's end is not found.
    const std::size_t x = Row(y).find(text);
    if (x != std::string::npos) return Point{static_cast<int>(x), y};
  }
  return std::nullopt;
}

std::string HeadlessTerminal::TextAt(int x, int y, int width) const {
  std::string text;
  // Cells outside the screen read as blanks, so the result has width characters even past the
  // edge.
  for (int i = 0; i < width; ++i) text += static_cast<char>(screen_.At(x + i, y).ch);
  return text;
}

}  // namespace nvq::ui
