#include "capture/ansi_stripper.h"

namespace nvq {
namespace {
constexpr std::uint8_t kBel = 0x07;
constexpr std::uint8_t kBackspace = 0x08;
constexpr std::uint8_t kEsc = 0x1B;

bool IsIntermediate(std::uint8_t c) {
  return c >= 0x20 && c <= 0x2F;
}
bool IsEscapeFinal(std::uint8_t c) {
  return c >= 0x30 && c <= 0x7E;
}
bool IsCsiParameterOrIntermediate(std::uint8_t c) {
  return c >= 0x20 && c <= 0x3F;
}
bool IsCsiFinal(std::uint8_t c) {
  return c >= 0x40 && c <= 0x7E;
}
}  // namespace

AnsiStripper::Action AnsiStripper::Take(std::uint8_t c) {
  switch (state_) {
    case State::kText:
      if (c == kEsc) {
        state_ = State::kEscape;
        return Action::kDrop;
      }
      return c == kBackspace ? Action::kErase : Action::kKeep;
    case State::kEscape:
      return AfterEscape(c);
    case State::kEscapeIntermediate:
      if (IsIntermediate(c)) return Action::kDrop;
      if (IsEscapeFinal(c)) {
        state_ = State::kText;
        return Action::kDrop;
      }
      break;
    case State::kCsi:
      if (IsCsiParameterOrIntermediate(c)) return Action::kDrop;
      if (IsCsiFinal(c)) {
        state_ = State::kText;
        return Action::kDrop;
      }
      break;
    case State::kString:
      if (c == kBel) state_ = State::kText;
      if (c == kEsc) state_ = State::kStringEscape;
      return Action::kDrop;
    case State::kStringEscape:
      if (c == '\\') {
        state_ = State::kText;
        return Action::kDrop;
      }
      // Any other escape ends the string and starts a sequence of its own.
      return AfterEscape(c);
  }
  // A byte that cannot continue the sequence: the sequence is dropped, the byte is text again.
  state_ = State::kText;
  return Take(c);
}

AnsiStripper::Action AnsiStripper::AfterEscape(std::uint8_t c) {
  state_ = State::kText;
  if (c == '[') {
    state_ = State::kCsi;
  } else if (c == ']' || c == 'P' || c == 'X' || c == '^' || c == '_') {
    state_ = State::kString;
  } else if (IsIntermediate(c)) {
    state_ = State::kEscapeIntermediate;
  } else if (c == kEsc) {
    state_ = State::kEscape;
  } else if (!IsEscapeFinal(c)) {
    return Take(c);
  }
  return Action::kDrop;
}

}  // namespace nvq
