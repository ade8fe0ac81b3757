#pragma once

#include <chrono>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace nvq {

// The proxy's own lines to the player's client ("[NVQ] ...\r\n"), put between the bytes the host
// sends so that none lands inside an escape sequence (a colour code) that the host split across
// two reads: the client would show the rest of the code as text and the note mangled. A note
// waits until what was relayed stands outside every escape sequence; a host that does not finish
// one within kHoldBytes further bytes or kHoldTime gets a CAN first, which ends any sequence on a
// terminal, and the note goes out all the same. A note that comes while the relayed line has
// begun starts on a line of its own ("\r\n" first); the host's line goes on below it.
class ClientNotes {
 public:
  using TimePoint = std::chrono::steady_clock::time_point;
  static constexpr std::size_t kHoldBytes = 256;
  static constexpr std::chrono::milliseconds kHoldTime{250};
  // The most note text held; a note beyond it is dropped (the proxy's notes are a few lines).
  static constexpr std::size_t kHeldLimit = 16 * 1024;
  static constexpr char kCancel = 0x18;

  // Queues a note, to go out with the next Relay or Release that may send it.
  void Add(std::string_view note, TimePoint now);
  // The host's bytes on their way to the client, appended to out with the held notes put in at
  // the first point the stream allows.
  void Relay(std::string_view bytes, TimePoint now, std::string& out);
  // Follows the host's bytes on their way to the client while no note is held. Only the last
  // kWindow bytes are kept, and read only when a note comes: every byte of the relay passes
  // here, and notes are rare. A sequence begun further back than that (a string of kilobytes)
  // is taken as ended.
  void Follow(std::string_view bytes);
  // Appends the held notes to out when the stream is outside an escape sequence, when they have
  // waited kHoldTime, or with force (no more host bytes will come: the client or the host goes).
  void Release(TimePoint now, bool force, std::string& out);
  bool Holding() const { return !held_.empty(); }
  // When the held notes go out at the latest; nullopt when none is held.
  std::optional<TimePoint> DueAt() const;
  // Whether what was relayed stands inside an escape sequence, and at the start of a line.
  bool InEscape() {
    Settle();
    return state_ != State::kText;
  }
  bool AtLineStart() {
    Settle();
    return lineStart_;
  }
  static constexpr std::size_t kWindow = 4096;

 private:
  enum class State {
    kText,
    kEscape,        // after ESC
    kIntermediate,  // ESC and intermediate bytes, before the final one
    kControl,       // ESC [ and its parameters, before the final byte
    kString,        // ESC ] (or P, X, ^, _) up to BEL or ESC backslash
    kStringEscape,  // ESC inside a string
  };
  void Track(char ch);
  // Reads the kept bytes into the state.
  void Settle();
  // Follows bytes into the state, scanning runs of text rather than stepping through them.
  void FollowExactly(std::string_view bytes);
  // Whether a sequence that an ESC does not restart (a string, ESC ] and the like, or one with
  // intermediate bytes) begins in at..end.
  static bool OpensString(const char* at, const char* end);
  static const char* LastEsc(const char* at, const char* end);
  // Text with no ESC: the line start its last byte tells; false when it holds none but CAN/SUB.
  bool FollowText(const char* at, const char* end);
  // From esc, which begins a sequence, up to end (no ESC after esc); whether text came after it.
  bool FollowSequence(const char* esc, const char* end);
  // Appends the held notes, after CAN when the stream is inside an escape sequence.
  void Emit(std::string& out);

  State state_ = State::kText;
  bool lineStart_ = true;
  std::string held_;
  TimePoint heldSince_{};
  std::size_t heldBytes_ = 0;  // bytes relayed while notes were held
  std::string kept_;           // relayed after state_, not yet read
  bool keptFromStart_ = true;  // kept_ follows state_ directly (nothing between was dropped)
};

}  // namespace nvq
