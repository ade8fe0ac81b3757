#pragma once

#include <cstdint>

namespace nvq {

// Recognises the terminal control sequences that terminal programs capture along with the text:
// CSI sequences (ESC "[" parameters, intermediates, one final byte), string sequences (ESC "]",
// "P", "X", "^" or "_" up to BEL or ESC "\"), and other escape sequences (ESC, intermediates,
// one final byte). It is fed the bytes of one line, without the line end, and Reset between
// lines, so that a broken sequence ends with its line. CRs inside a sequence are passed over.
class AnsiStripper {
 public:
  static constexpr char kEsc = '\x1b';

  void Reset() { state_ = State::kText; }
  bool InText() const { return state_ == State::kText; }
  // At an ESC in the text.
  void StartSequence() { state_ = State::kEscape; }
  // Passes over the bytes of the sequence in progress and of any that follows it directly;
  // returns the first byte of text after them, or end. A byte that cannot continue a sequence
  // ends it and is text again.
  const char* Skip(const char* from, const char* end);
  // The byte after a whole CSI sequence (CRs in it passed over) that begins with the "[" at from,
  // right after an ESC in the text; nullptr when there is none before end. The usual sequence,
  // passed over without going through the states.
  static const char* PassCsi(const char* from, const char* end);

 private:
  enum class State { kText, kEscape, kEscapeIntermediate, kCsi, kString, kStringEscape };

  // The state after ESC and c; false when c cannot follow an ESC.
  bool AfterEscape(std::uint8_t c);

  State state_ = State::kText;
};

}  // namespace nvq
