#include "online/client_notes.h"

#include <string.h>

#include <cstring>

#include "capture/byte_scan.h"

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
  if (bytes.size() >= kWindow) {
    keptFromStart_ = keptFromStart_ && kept_.empty() && bytes.size() == kWindow;
    kept_.assign(bytes.substr(bytes.size() - kWindow));
    return;
  }
  const std::size_t room = kWindow - bytes.size();
  if (kept_.size() > room) {
    kept_.erase(0, kept_.size() - room);
    keptFromStart_ = false;
  }
  kept_.append(bytes);
}

void ClientNotes::Settle() {
  if (kept_.empty()) return;
  if (!keptFromStart_) state_ = State::kText;
  FollowExactly(kept_);
  kept_.clear();
  keptFromStart_ = true;
}

void ClientNotes::FollowExactly(std::string_view bytes) {
  const char* at = bytes.data();
  const char* const end = at + bytes.size();
  // A sequence that the bytes before began is followed to its end.
  while (at < end && state_ != State::kText) Track(*at++);
  if (at == end) return;
  // Every byte of the relay passes here, a colour code every twenty bytes or so. Unless a string
  // or an ESC with intermediate bytes begins (a window title, a character set: rare), every ESC
  // begins a sequence whatever stands before it: the state at the end is that of the bytes from
  // the last ESC on, and the line start is told by the last text byte, found going back one
  // sequence at a time. So most of the bytes are only scanned.
  if (OpensString(at, end)) {
    while (at < end) Track(*at++);
    return;
  }
  const char* esc = LastEsc(at, end);
  if (esc == nullptr) {
    FollowText(at, end);
    return;
  }
  bool textSeen = FollowSequence(esc, end);
  const State last = state_;
  while (!textSeen) {
    const char* before = LastEsc(at, esc);
    if (before == nullptr) {
      FollowText(at, esc);
      break;
    }
    textSeen = FollowSequence(before, esc);
    esc = before;
  }
  state_ = last;
}

bool ClientNotes::OpensString(const char* at, const char* end) {
  // ESC then one of ] P X ^ _ (a string), or then 0x20..0x2F (an ESC inside that sequence is
  // passed over, not begun anew).
  const auto opens = [](char ch) {
    return ch == ']' || ch == 'P' || ch == 'X' || ch == '^' || ch == '_' || InRange(ch, 0x20, 0x2F);
  };
#if NVQ_USE_SSE2
  for (; end - at > kMarkBlock; at += kMarkBlock) {
    const __m128i next = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at + 1));
    const auto intermediates = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(
        _mm_and_si128(next, _mm_set1_epi8(static_cast<char>(0xF0))), _mm_set1_epi8(0x20))));
    if ((Marks16(at, kEsc) & (Marks16(at + 1, ']', 'P', 'X', '^', '_') | intermediates)) != 0) {
      return true;
    }
  }
#endif
  for (; end - at > 1; ++at) {
    if (*at == kEsc && opens(at[1])) return true;
  }
  return false;
}

const char* ClientNotes::LastEsc(const char* at, const char* end) {
  return static_cast<const char*>(::memrchr(at, kEsc, static_cast<std::size_t>(end - at)));
}

bool ClientNotes::FollowText(const char* at, const char* end) {
  for (const char* last = end; last > at;) {
    --last;
    if (*last != kCancel && *last != kSubstitute) {
      lineStart_ = *last == '\n' || *last == '\r';
      return true;
    }
  }
  return false;
}

bool ClientNotes::FollowSequence(const char* esc, const char* end) {
  state_ = State::kText;
  bool textSeen = false;
  for (const char* at = esc; at < end; ++at) {
    textSeen =
        textSeen || (state_ == State::kText && *at != kEsc && *at != kCancel && *at != kSubstitute);
    Track(*at);
  }
  return textSeen;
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
