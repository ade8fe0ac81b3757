/*
 * Recognises terminal control sequences with a small state machine that Skip drives one byte at a
 * time, asking AfterEscape what the byte after an ESC begins. The state lives in state_ between
 * calls, so a sequence split over two pieces of a line goes on where it stopped. PassCsi is a
 * stateless shortcut for a CSI sequence that lies whole in one piece.
 */
#include "capture/ansi_stripper.h"

namespace nvq {
namespace {
constexpr std::uint8_t kBel = 0x07;
constexpr std::uint8_t kEscByte = 0x1B;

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

// The bytes that open a CSI or string sequence also lie in the range of final bytes, so they are
// tested before IsEscapeFinal; otherwise "[" would end the sequence at once.
bool AnsiStripper::AfterEscape(std::uint8_t c) {
  if (c == '[') {
    state_ = State::kCsi;
  } else if (c == ']' || c == 'P' || c == 'X' || c == '^' || c == '_') {
    state_ = State::kString;
  } else if (IsIntermediate(c)) {
    state_ = State::kEscapeIntermediate;
  } else if (c == kEscByte) {
    state_ = State::kEscape;
  } else if (IsEscapeFinal(c)) {
    state_ = State::kText;
  } else {
    return false;
  }
  return true;
}

// For "[1;31m" this returns the byte after "m". On nullptr nothing has changed, so the caller can
// pass the same "[" to Skip.
const char* AnsiStripper::PassCsi(const char* from, const char* end) {
  if (from == end || *from != '[') return nullptr;
  for (++from; from < end; ++from) {
    const auto c = static_cast<std::uint8_t>(*from);
    if (IsCsiParameterOrIntermediate(c) || c == '\r') continue;
    return IsCsiFinal(c) ? from + 1 : nullptr;
  }
  return nullptr;
}

const char* AnsiStripper::Skip(const char* from, const char* end) {
  for (; from < end; ++from) {
    auto c = static_cast<std::uint8_t>(*from);
    if (c == '\r') continue;
    bool continues = true;
    switch (state_) {
      case State::kText:
        if (c != kEscByte) return from;
        state_ = State::kEscape;
        break;
      case State::kEscape:
        continues = AfterEscape(c);
        break;
      case State::kEscapeIntermediate:
        if (IsEscapeFinal(c)) state_ = State::kText;
        continues = IsIntermediate(c) || IsEscapeFinal(c);
        break;
      case State::kCsi:
        // The parameters, most of a sequence, are passed over without going round the states.
        while (IsCsiParameterOrIntermediate(c) || c == '\r') {
          // The piece ends among the parameters: state_ stays kCsi and the next piece continues
          // the sequence.
          if (++from == end) return end;
          c = static_cast<std::uint8_t>(*from);
        }
        if (IsCsiFinal(c)) state_ = State::kText;
        continues = IsCsiFinal(c);
        break;
      case State::kString:
        if (c == kBel) state_ = State::kText;
        if (c == kEscByte) state_ = State::kStringEscape;
        break;
      case State::kStringEscape:
        // ESC "\" ends the string; any other escape ends it and starts a sequence of its own.
        if (c == '\\') {
          state_ = State::kText;
        } else {
          continues = AfterEscape(c);
        }
        break;
    }
    if (!continues) {
      // The byte is returned, not consumed, so it is kept as text.
      state_ = State::kText;
      return from;
    }
  }
  return end;
}

}  // namespace nvq
