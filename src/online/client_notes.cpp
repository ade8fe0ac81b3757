#include "online/client_notes.h"

#include <cstring>

namespace nvq {
namespace {

constexpr char kEsc = 0x1B;
constexpr char kBell = 0x07;
constexpr char kSubstitute = 0x1A;

bool InRange(char ch, int low, int high) {
  const int byte = static_cast<unsigned char>(ch);
  return byte >= low && byte <= high;
}

}  // namespace

void ClientNotes::Add(std::string_view note, TimePoint now) {
  if (held_.size() + note.size() > kHeldLimit) return;
  if (held_.empty()) {
    heldSince_ = now;
    heldBytes_ = 0;
  }
  held_.append(note);
}

std::optional<ClientNotes::TimePoint> ClientNotes::DueAt() const {
  if (held_.empty()) return std::nullopt;
  return heldSince_ + kHoldTime;
}

void ClientNotes::Release(TimePoint now, bool force, std::string& out) {
  if (held_.empty()) return;
  if (force || !InEscape() || now - heldSince_ >= kHoldTime) Emit(out);
}

void ClientNotes::Relay(std::string_view bytes, TimePoint now, std::string& out) {
  if (held_.empty()) {
    out.append(bytes);
    Follow(bytes);
    return;
  }
  if (now - heldSince_ >= kHoldTime) {
    Emit(out);
    out.append(bytes);
    Follow(bytes);
    return;
  }
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    if (!InEscape() || heldBytes_ >= kHoldBytes) {
      out.append(bytes.substr(0, i));
      Emit(out);
      out.append(bytes.substr(i));
      Follow(bytes.substr(i));
      return;
    }
    Track(bytes[i]);
    ++heldBytes_;
  }
  out.append(bytes);
  if (!InEscape()) Emit(out);
}

void ClientNotes::Follow(std::string_view bytes) {
  // Every byte of the relay passes here, most of them text between colour codes: text changes
  // nothing but the line start, which its last byte tells (CAN and SUB leave it as it was), so
  // only the sequences are followed byte by byte.
  const char* at = bytes.data();
  const char* const end = at + bytes.size();
  while (at < end) {
    if (state_ != State::kText) {
      Track(*at++);
      continue;
    }
    const void* esc = std::memchr(at, kEsc, static_cast<std::size_t>(end - at));
    const char* textEnd = esc != nullptr ? static_cast<const char*>(esc) : end;
    for (const char* last = textEnd; last > at;) {
      --last;
      if (*last != kCancel && *last != kSubstitute) {
        lineStart_ = *last == '\n' || *last == '\r';
        break;
      }
    }
    if (esc == nullptr) return;
    state_ = State::kEscape;
    at = textEnd + 1;
  }
}

void ClientNotes::Emit(std::string& out) {
  if (InEscape()) out.push_back(kCancel);
  state_ = State::kText;
  if (!lineStart_) out.append("\r\n");
  out.append(held_);
  held_.clear();
  lineStart_ = true;
}

void ClientNotes::Track(char ch) {
  // CAN and SUB end any sequence, on every terminal.
  if (ch == kCancel || ch == kSubstitute) {
    state_ = State::kText;
    return;
  }
  switch (state_) {
    case State::kText:
      if (ch == kEsc) {
        state_ = State::kEscape;
      } else {
        lineStart_ = ch == '\n' || ch == '\r';
      }
      return;
    case State::kEscape:
      if (ch == '[') {
        state_ = State::kControl;
      } else if (ch == ']' || ch == 'P' || ch == 'X' || ch == '^' || ch == '_') {
        state_ = State::kString;
      } else if (InRange(ch, 0x20, 0x2F)) {
        state_ = State::kIntermediate;
      } else if (ch != kEsc) {
        state_ = State::kText;  // a two-byte sequence (ESC 7, ESC M, ...)
      }
      return;
    case State::kIntermediate:
      if (InRange(ch, 0x30, 0x7E)) state_ = State::kText;
      return;
    case State::kControl:
      // Parameters and intermediates 0x20..0x3F; the final byte 0x40..0x7E ends it. Controls
      // inside (a CR) act on their own and leave it open.
      if (InRange(ch, 0x40, 0x7E)) state_ = State::kText;
      if (ch == kEsc) state_ = State::kEscape;
      return;
    case State::kString:
      if (ch == kBell) state_ = State::kText;
      if (ch == kEsc) state_ = State::kStringEscape;
      return;
    case State::kStringEscape:
      state_ = ch == '\\' ? State::kText : State::kString;
      return;
  }
}

}  // namespace nvq
