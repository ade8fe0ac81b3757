#pragma once

#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "ui/terminal.h"

namespace nvq::ui {

// A virtual screen of any size for tests. The test queues input (keys, text, mouse) and checks
// (Then) before it runs the program; the program takes the input in order, and each check runs
// when the program next asks for input, after it has shown its screen. Once the script is used up
// InputExhausted() turns true and the application ends every modal view with cmCancel, so a test
// never waits for input that does not come.
class HeadlessTerminal final : public Terminal {
 public:
  explicit HeadlessTerminal(int width = 80, int height = 25);

  // Script. Keys take names as KeyFromName spells them ("Alt+F", "Enter", "F10", "Tab").
  HeadlessTerminal& Keys(std::initializer_list<std::string_view> names);
  HeadlessTerminal& Key(ui::Key key);
  // Types each byte of a code page 437 text as a character key.
  HeadlessTerminal& Type(std::string_view text);
  HeadlessTerminal& Press(Point at);
  HeadlessTerminal& Release(Point at);
  HeadlessTerminal& Click(Point at) { return Press(at).Release(at); }
  HeadlessTerminal& MoveMouse(Point at);
  HeadlessTerminal& Wheel(Point at, int steps);
  // Lets the program run count rounds without input (its idle events) before the next step.
  HeadlessTerminal& Idle(int count = 1);
  // The terminal takes a new size; the program sees a resize event.
  HeadlessTerminal& ResizeTo(int width, int height);
  // Runs check with the screen as the program last showed it. Steps queued inside check come
  // right after it.
  HeadlessTerminal& Then(std::function<void()> check);
  // Queued like a check, but whether it runs at all is what the test wants to know (did the
  // program wait for input once more?), so it is not counted among the checks that must run.
  HeadlessTerminal& Probe(std::function<void()> probe);
  // Checks queued and checks run so far: a test whose program ended before all of its checks
  // ran has asserted less than it says.
  int ChecksQueued() const { return checksQueued_; }
  int ChecksRun() const { return checksRun_; }
  bool InputExhausted() const override { return exhausted_; }
  bool NeedsFreshScreen() const override;

  // Screen, as last presented.
  const CellBuffer& Screen() const { return screen_; }
  // Row y in code page 437.
  std::string Row(int y) const;
  // Row y as a Unicode terminal shows it.
  std::string RowUtf8(int y) const;
  // Every row, in UTF-8, joined by line feeds; for failure messages.
  std::string Dump() const;
  // The first cell where the code page 437 text starts on a row; nullopt when it is nowhere.
  std::optional<Point> Find(std::string_view text) const;
  bool Contains(std::string_view text) const { return Find(text).has_value(); }
  // The text of width cells starting at (x, y).
  std::string TextAt(int x, int y, int width) const;
  Attr AttrAt(int x, int y) const { return screen_.At(x, y).attr; }
  // What a Unicode terminal shows in the cell: its own code point, else its code page 437
  // character.
  char32_t CodePointAt(int x, int y) const;
  // The cell's background colour 0..15.
  int BackgroundAt(int x, int y) const;
  std::optional<Point> Cursor() const { return cursor_; }
  int PresentCount() const { return presents_; }
  // How often the program sounded the bell.
  int BeepCount() const { return beeps_; }
  // How often the program waited for input, and the descriptors it last waited on besides: to
  // read, and to write (a connect under way, output without room).
  int WaitCount() const { return waits_; }
  const std::vector<int>& WaitedDescriptors() const { return waitedFds_; }
  const std::vector<int>& WaitedWriteDescriptors() const { return waitedWriteFds_; }

  // Terminal.
  Point Size() override { return size_; }
  void Present(const CellBuffer& screen, std::optional<Point> cursor) override;
  std::optional<Event> PollEvent() override;
  void WaitForInput(std::span<const int> fds, std::chrono::milliseconds timeout) override;
  void WaitForInput(std::span<const int> fds, std::span<const int> writeFds,
                    std::chrono::milliseconds timeout) override;
  void Beep() override { ++beeps_; }

 private:
  struct IdleStep {
    int count;
  };
  struct ResizeStep {
    Point size;
  };
  struct CheckStep {
    std::function<void()> run;
    bool counted;
  };
  using Step = std::variant<Event, CheckStep, IdleStep, ResizeStep>;
  HeadlessTerminal& Queue(Step step);

  Point size_;
  CellBuffer screen_;
  std::optional<Point> cursor_;
  int presents_ = 0;
  int beeps_ = 0;
  int waits_ = 0;
  std::vector<int> waitedFds_;
  std::vector<int> waitedWriteFds_;
  std::deque<Step> steps_;
  std::vector<Step>* insertion_ = nullptr;  // while a check runs, its new steps collect here
  bool exhausted_ = false;
  int checksQueued_ = 0;
  int checksRun_ = 0;
};

}  // namespace nvq::ui
