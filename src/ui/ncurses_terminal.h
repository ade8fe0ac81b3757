#pragma once

#include <memory>
#include <string_view>

#include "ui/terminal.h"

// The curses screen type.
struct screen;

namespace nvq::ui {

// The user's terminal through ncurses. Creating it takes over the screen (keypad, mouse, no
// echo); destroying it gives the terminal back as it was. The process's locale must be set
// (setlocale) before; codeset is its character set, and without "UTF-8" the screen uses plain
// ASCII stand-ins.
class NcursesTerminal final : public Terminal {
 public:
  // Null when curses cannot drive the terminal (TERM unknown to it, no terminal at all).
  [[nodiscard]] static std::unique_ptr<NcursesTerminal> Open(std::string_view codeset);
  ~NcursesTerminal() override;
  NcursesTerminal(const NcursesTerminal&) = delete;
  NcursesTerminal& operator=(const NcursesTerminal&) = delete;

  bool Utf8() const { return utf8_; }

  Point Size() override;
  void Present(const CellBuffer& screen, std::optional<Point> cursor) override;
  std::optional<Event> PollEvent() override;
  void WaitForInput(std::span<const int> fds, std::chrono::milliseconds timeout) override;
  void WaitForInput(std::span<const int> fds, std::span<const int> writeFds,
                    std::chrono::milliseconds timeout) override;
  void Beep() override;

 private:
  std::optional<Event> TranslateKey(int status, unsigned int code);
  std::optional<Event> ReadMouse();
  int PairFor(const Cell& cell);
  NcursesTerminal(::screen* screen, bool utf8);

  ::screen* screen_;
  bool utf8_ = false;
  bool colours16_ = false;
  bool brightBackgrounds_ = false;  // enough pairs for sixteen background colours
  bool hasColour_ = false;
  CellBuffer shown_;
  std::vector<bool> pairReady_;
};

}  // namespace nvq::ui
