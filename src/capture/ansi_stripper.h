#pragma once

#include <cstdint>

namespace nvq {

// Recognises the terminal control sequences that terminal programs capture along with the text:
// CSI sequences (ESC "[" parameters, intermediates, one final byte), string sequences (ESC "]",
// "P", "X", "^" or "_" up to BEL or ESC "\"), other escape sequences (ESC, intermediates, one
// final byte) and backspaces, which take the character before them along. Fed one line at a
// time, without its line end; Reset between lines, so a broken sequence ends with its line.
class AnsiStripper {
 public:
  enum class Action {
    kKeep,   // an ordinary character of the text
    kDrop,   // part of a control sequence
    kErase,  // a backspace: drop it and the character before it
  };

  Action Take(std::uint8_t c);
  void Reset() { state_ = State::kText; }

 private:
  enum class State { kText, kEscape, kEscapeIntermediate, kCsi, kString, kStringEscape };

  Action AfterEscape(std::uint8_t c);

  State state_ = State::kText;
};

}  // namespace nvq
