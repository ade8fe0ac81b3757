/*
 * Runs the toolkit on a real terminal through ncurses. The constructor sets the input modes that
 * the reading code relies on, above all reads that do not block. Present compares the new screen
 * with a copy of the last one and sends only the cells that differ. PollEvent reads codes until
 * one translates into an event, while WaitForInput only sleeps and reads nothing. Keys that
 * ncurses already holds are invisible to poll, so events should be drained before waiting.
 */
#include "ui/ncurses_terminal.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

#include "ui/cp437.h"

#ifndef NCURSES_WIDECHAR
// Has to be defined before the curses header is included, which otherwise may not declare the
// wide-character calls used below.
#define NCURSES_WIDECHAR 1
#endif
#include <ncursesw/curses.h>

namespace nvq::ui {
namespace {
// How long ncurses waits after an Esc byte for the rest of a key sequence before it reports Esc
// alone.
constexpr int kEscapeDelayMs = 25;
// Private codes above KEY_MAX cannot collide with the library's own; the constructor binds them to
// escape sequences with define_key.
constexpr int kCtrlPageUpCode = KEY_MAX + 1;
constexpr int kCtrlPageDownCode = KEY_MAX + 2;
// Any-motion mouse tracking, so that moves without a button also arrive.
constexpr const char* kMouseMotionOn = "\033[?1003h";
constexpr const char* kMouseMotionOff = "\033[?1003l";

// Curses numbers its eight colours differently from the PC.
constexpr short kCursesColour[8] = {COLOR_BLACK, COLOR_BLUE,    COLOR_GREEN,  COLOR_CYAN,
                                    COLOR_RED,   COLOR_MAGENTA, COLOR_YELLOW, COLOR_WHITE};

std::optional<Key> NamedKey(unsigned int code) {
  switch (code) {
    case KEY_UP:
      return kKeyUp;
    case KEY_DOWN:
      return kKeyDown;
    case KEY_LEFT:
      return kKeyLeft;
    case KEY_RIGHT:
      return kKeyRight;
    case KEY_HOME:
      return kKeyHome;
    case KEY_END:
      return kKeyEnd;
    case KEY_PPAGE:
      return kKeyPageUp;
    case KEY_NPAGE:
      return kKeyPageDown;
    case KEY_DC:
      return kKeyDelete;
    case KEY_IC:
      return kKeyInsert;
    case KEY_BACKSPACE:
      return kKeyBackspace;
    case KEY_ENTER:
      return kKeyEnter;
    case KEY_BTAB:
      return kKeyShiftTab;
    case kCtrlPageUpCode:
      return kKeyCtrlPageUp;
    case kCtrlPageDownCode:
      return kKeyCtrlPageDown;
    default:
      break;
  }
  // Terminals of the xterm family report Ctrl+Fn as F(24 + n) and Alt+Fn as F(48 + n).
  for (int n = 1; n <= 12; ++n) {
    if (code == static_cast<unsigned int>(KEY_F(n))) return FunctionKey(n);
    if (code == static_cast<unsigned int>(KEY_F(24 + n))) return CtrlFunctionKey(n);
    if (code == static_cast<unsigned int>(KEY_F(48 + n))) return AltFunctionKey(n);
  }
  return std::nullopt;
}

// The named keys are tested first, because Ctrl+H, Ctrl+I, Ctrl+J and Ctrl+M send the same bytes
// as Backspace, Tab and Enter. What remains of 1..26 becomes a Ctrl letter: 25 gives Ctrl+Y.
std::optional<Key> ControlCharacter(unsigned int c) {
  switch (c) {
    case '\r':
    case '\n':
      return kKeyEnter;
    case '\t':
      return kKeyTab;
    case 8:
    case 127:
      return kKeyBackspace;
    case 27:
      return kKeyEsc;
    default:
      break;
  }
  if (c >= 1 && c <= 26) return CtrlKey(static_cast<char>('a' + c - 1));
  return std::nullopt;
}
}  // namespace

// Uses newterm, which returns null on failure where initscr would end the program; the caller then
// gets a null pointer.
std::unique_ptr<NcursesTerminal> NcursesTerminal::Open(std::string_view codeset) {
  SCREEN* screen = newterm(nullptr, stdout, stdin);
  if (screen == nullptr) return nullptr;
  return std::unique_ptr<NcursesTerminal>(new NcursesTerminal(screen, codeset == "UTF-8"));
}

NcursesTerminal::NcursesTerminal(SCREEN* screen, bool utf8) : screen_(screen), utf8_(utf8) {
  set_term(screen_);
  // In raw mode Ctrl+C and its like arrive as keys instead of raising signals.
  raw();
  noecho();
  nonl();
  keypad(stdscr, TRUE);
  // Makes wget_wch return ERR at once when nothing is waiting. PollEvent ends its loop on that,
  // and TranslateKey uses it to recognise a lone Esc.
  nodelay(stdscr, TRUE);
  meta(stdscr, TRUE);
  set_escdelay(kEscapeDelayMs);
  curs_set(0);
  if (has_colors()) {
    start_color();
    hasColour_ = true;
    // The highest pair with dark backgrounds is 7 * 16 + 15 + 1 = 128, so more than 128 pairs are
    // needed; bright backgrounds reach 15 * 16 + 15 + 1 = 256.
    colours16_ = COLORS >= 16 && COLOR_PAIRS > 128;
    // Pairs above 255 do not fit the colour bits of a plain character cell.
    brightBackgrounds_ = utf8_ && colours16_ && COLOR_PAIRS > 256;
    pairReady_.assign(static_cast<std::size_t>(COLOR_PAIRS > 0 ? COLOR_PAIRS : 0), false);
  }
  mousemask(ALL_MOUSE_EVENTS | REPORT_MOUSE_POSITION, nullptr);
  // Turns off click detection, so that press and release are reported separately and without
  // delay.
  mouseinterval(0);
  define_key("\033[5;5~", kCtrlPageUpCode);
  define_key("\033[6;5~", kCtrlPageDownCode);
  refresh();
  // Written past curses straight to stdout, hence the explicit flush.
  std::fputs(kMouseMotionOn, stdout);
  std::fflush(stdout);
}

NcursesTerminal::~NcursesTerminal() {
  std::fputs(kMouseMotionOff, stdout);
  std::fflush(stdout);
  curs_set(1);
  endwin();
  // The screen may be freed only after endwin has restored the terminal.
  delscreen(screen_);
}

Point NcursesTerminal::Size() {
  return {getmaxx(stdscr), getmaxy(stdscr)};
}

// Numbers a pair from its colours and initialises it on first use. Pair 0 is the terminal's
// default, hence the + 1. Attribute 0x1E has foreground 14 on background 1: pair 31 with 16
// colours, or 15 with 8, where the bright bit is dropped and Present adds bold instead.
int NcursesTerminal::PairFor(const Cell& cell) {
  if (!hasColour_) return 0;
  const int fg = cell.attr & 0x0F;
  // Without room for the bright backgrounds a cell keeps the dark one of the same hue.
  const int bg = ((cell.attr >> 4) & 0x07) + (cell.brightBackground && brightBackgrounds_ ? 8 : 0);
  const int pair = colours16_ ? bg * 16 + fg + 1 : bg * 8 + (fg & 7) + 1;
  // Also keeps the index inside pairReady_: with 64 pairs, 7 on 7 gives 64 and falls back to pair
  // 0.
  if (pair >= static_cast<int>(pairReady_.size())) return 0;
  if (!pairReady_[static_cast<std::size_t>(pair)]) {
    const short foreground =
        static_cast<short>(kCursesColour[fg & 7] + ((colours16_ && fg >= 8) ? 8 : 0));
    const short background = static_cast<short>(kCursesColour[bg & 7] + (bg >= 8 ? 8 : 0));
    init_pair(static_cast<short>(pair), foreground, background);
    pairReady_[static_cast<std::size_t>(pair)] = true;
  }
  return pair;
}

void NcursesTerminal::Present(const CellBuffer& screen, std::optional<Point> cursor) {
  // After a size change the old copy says nothing about the terminal, so each cell is drawn again
  // and clearok makes the next refresh repaint from scratch.
  const bool full = shown_.Width() != screen.Width() || shown_.Height() != screen.Height();
  if (full) {
    shown_.Resize(screen.Width(), screen.Height());
    clearok(stdscr, TRUE);
  }
  for (int y = 0; y < screen.Height(); ++y) {
    for (int x = 0; x < screen.Width(); ++x) {
      const Cell cell = screen.At(x, y);
      if (!full && shown_.At(x, y) == cell) continue;
      shown_.Set(x, y, cell);
      const int pair = PairFor(cell);
      attr_t attrs = A_NORMAL;
      if (!colours16_ && (cell.attr & 0x08)) attrs |= A_BOLD;
      if (utf8_) {
        const char32_t shown = cell.codePoint != 0 ? cell.codePoint : Cp437ToUnicode(cell.ch);
        wchar_t text[2] = {static_cast<wchar_t>(shown), L'\0'};
        cchar_t wide;
        setcchar(&wide, text, attrs, static_cast<short>(pair), nullptr);
        mvadd_wch(y, x, &wide);
      } else {
        const chtype ch = static_cast<chtype>(static_cast<unsigned char>(Cp437ToAscii(cell.ch)));
        mvaddch(y, x, ch | attrs | static_cast<chtype>(COLOR_PAIR(pair)));
      }
    }
  }
  if (cursor) {
    curs_set(1);
    // Drawing cells moves the curses cursor, so it is placed last, just before the refresh.
    move(cursor->y, cursor->x);
  } else {
    curs_set(0);
  }
  refresh();
}

std::optional<Event> NcursesTerminal::ReadMouse() {
  MEVENT mouse{};
  if (getmouse(&mouse) != OK) return std::nullopt;
  const Point at{mouse.x, mouse.y};
  const mmask_t state = mouse.bstate;
  // The tests run in order and the first match wins, so a report carrying both a press and a
  // motion counts as a press.
  if (state & (BUTTON1_PRESSED | BUTTON1_CLICKED)) return Event::OfMouse(EventKind::kMouseDown, at);
  if (state & BUTTON1_RELEASED) return Event::OfMouse(EventKind::kMouseUp, at);
  if (state & (BUTTON4_PRESSED | BUTTON5_PRESSED)) {
    Event event = Event::OfMouse(EventKind::kWheel, at);
    // Button 4 is the wheel turned up, reported as -1; button 5 is down, as 1.
    event.wheel = (state & BUTTON4_PRESSED) ? -1 : 1;
    return event;
  }
  if (state & REPORT_MOUSE_POSITION) return Event::OfMouse(EventKind::kMouseMove, at);
  return std::nullopt;
}

std::optional<Event> NcursesTerminal::TranslateKey(int status, unsigned int code) {
  if (status == KEY_CODE_YES) {
    if (code == KEY_MOUSE) return ReadMouse();
    if (code == KEY_RESIZE) return Event::Of(EventKind::kResize);
    if (std::optional<Key> key = NamedKey(code)) return Event::OfKey(*key);
    return std::nullopt;
  }
  if (code == 27) {
    // Alt arrives as Esc followed at once by the key.
    wint_t next = 0;
    const int nextStatus = wget_wch(stdscr, &next);
    if (nextStatus == OK) {
      const unsigned int c = next;
      if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == ' ') {
        return Event::OfKey(AltKey(static_cast<char>(c)));
      }
      // The key after Esc does not form an Alt combination, so it goes back to be read by the next
      // call, and Esc is reported first.
      unget_wch(static_cast<wchar_t>(next));
    } else if (nextStatus == KEY_CODE_YES) {
      // Esc then a function key is how some terminals send Alt with it.
      const std::optional<Key> key = NamedKey(next);
      if (key && *key >= kKeyF1 && *key < kKeyF1 + 12) return Event::OfKey(kAltFlag | *key);
      ungetch(static_cast<int>(next));
    }
    return Event::OfKey(kKeyEsc);
  }
  if (code < 0x20 || code == 127) {
    if (std::optional<Key> key = ControlCharacter(code)) return Event::OfKey(*key);
    return std::nullopt;
  }
  // A character with no place in code page 437 is dropped.
  if (std::optional<std::uint8_t> ch = UnicodeToCp437(static_cast<char32_t>(code))) {
    return Event::OfKey(*ch);
  }
  return std::nullopt;
}

// Input that yields no event is skipped, so nullopt means that nothing more is waiting.
std::optional<Event> NcursesTerminal::PollEvent() {
  for (;;) {
    wint_t code = 0;
    const int status = wget_wch(stdscr, &code);
    if (status == ERR) return std::nullopt;
    if (std::optional<Event> event = TranslateKey(status, code)) return event;
  }
}

void NcursesTerminal::Beep() {
  ::beep();
}

void NcursesTerminal::WaitForInput(std::span<const int> fds, std::chrono::milliseconds timeout) {
  WaitForInput(fds, {}, timeout);
}

// Returns when the keyboard or a descriptor is ready, when the timeout runs out, or when a signal
// interrupts the wait. The caller is not told which, so it has to try its descriptors itself. A
// negative timeout waits without limit, zero does not wait.
void NcursesTerminal::WaitForInput(std::span<const int> fds, std::span<const int> writeFds,
                                   std::chrono::milliseconds timeout) {
  std::vector<pollfd> watched;
  watched.push_back({STDIN_FILENO, POLLIN, 0});
  for (int fd : fds) watched.push_back({fd, POLLIN, 0});
  for (int fd : writeFds) watched.push_back({fd, POLLOUT, 0});
  const int result = ::poll(watched.data(), watched.size(), static_cast<int>(timeout.count()));
  if (result < 0 && errno != EINTR) return;
}

}  // namespace nvq::ui
