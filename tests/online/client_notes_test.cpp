#include "online/client_notes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "support/seeded_random.h"

namespace nvq {
namespace {

using namespace std::chrono_literals;
constexpr std::string_view kNote = "[NVQ] note\r\n";

// The host's chunks as the proxy relays them, a note added after the first chunk: where the note
// lands in what the client gets.
TEST(ClientNotes, ANoteWaitsForTheEndOfTheHostsEscapeSequence) {
  struct Case {
    const char* what;
    std::vector<std::string> chunks;  // the note comes after the first
    std::string expected;
  };
  const Case cases[] = {
      {"at a line start, at once",
       {"Sector  : 1\r\n", "Warps\r\n"},
       "Sector  : 1\r\n[NVQ] note\r\nWarps\r\n"},
      {"mid-line: on a line of its own", {"Command? ", "\r\n"}, "Command? \r\n[NVQ] note\r\n\r\n"},
      {"a colour code split in its parameters",
       {"Sector  : \x1b[1;3", "3m100\r\n"},
       "Sector  : \x1b[1;33m\r\n[NVQ] note\r\n100\r\n"},
      {"split after ESC", {"Sector\x1b", "[0m: 2\r\n"}, "Sector\x1b[0m\r\n[NVQ] note\r\n: 2\r\n"},
      {"a title string up to BEL",
       {"\x1b]0;game", " title\x07Hi"},
       "\x1b]0;game title\x07[NVQ] note\r\nHi"},
      {"a string up to ESC backslash", {"\x1b]0;t\x1b", "\\x"}, "\x1b]0;t\x1b\\[NVQ] note\r\nx"},
      {"a two-byte sequence",
       {"\x1b", "7abc"},
       "\x1b"
       "7[NVQ] note\r\nabc"},
      {"a CR inside a sequence keeps it open",
       {"\x1b[1", "\r;33mA"},
       "\x1b[1\r;33m[NVQ] note\r\nA"},
      {"ESC inside a sequence starts another",
       {"\x1b[1", "\x1b[0mA"},
       "\x1b[1\x1b[0m[NVQ] note\r\nA"},
      {"a CR ends the line", {"xyz\r", "\x1b[0m"}, "xyz\r[NVQ] note\r\n\x1b[0m"},
  };
  for (const Case& c : cases) {
    ClientNotes notes;
    const auto now = std::chrono::steady_clock::time_point{} + 1h;
    std::string out;
    notes.Relay(c.chunks[0], now, out);
    notes.Add(kNote, now);
    notes.Release(now, false, out);
    for (std::size_t i = 1; i < c.chunks.size(); ++i) notes.Relay(c.chunks[i], now, out);
    EXPECT_EQ(out, c.expected) << c.what;
    EXPECT_FALSE(notes.Holding()) << c.what;
  }
}

// A host that never finishes its sequence holds a note back for a bound of bytes or of time; then
// CAN ends the sequence on the client's terminal and the note goes out.
TEST(ClientNotes, ASequenceNeverFinishedHoldsANoteOnlySoLong) {
  const auto start = std::chrono::steady_clock::time_point{} + 1h;
  {
    ClientNotes notes;
    std::string out;
    notes.Relay("A\x1b[1;", start, out);
    notes.Add(kNote, start);
    const std::string endless(ClientNotes::kHoldBytes + 10, '3');
    notes.Relay(endless, start, out);
    EXPECT_EQ(out, "A\x1b[1;" + endless.substr(0, ClientNotes::kHoldBytes) + "\x18\r\n" +
                       std::string(kNote) + endless.substr(ClientNotes::kHoldBytes));
    EXPECT_FALSE(notes.InEscape());
  }
  {
    ClientNotes notes;
    std::string out;
    notes.Relay("A\x1b[1;3", start, out);
    notes.Add(kNote, start);
    notes.Release(start + ClientNotes::kHoldTime - 1ms, false, out);
    EXPECT_EQ(out, "A\x1b[1;3") << "held";
    EXPECT_EQ(notes.DueAt(), start + ClientNotes::kHoldTime);
    notes.Release(start + ClientNotes::kHoldTime, false, out);
    EXPECT_EQ(out, "A\x1b[1;3\x18\r\n" + std::string(kNote));
    EXPECT_EQ(notes.DueAt(), std::nullopt);
  }
  {
    ClientNotes notes;  // the client or the host goes: the note goes out at once
    std::string out;
    notes.Relay("\x1b[", start, out);
    notes.Add(kNote, start);
    notes.Release(start, true, out);
    EXPECT_EQ(out, "\x1b[\x18" + std::string(kNote));
  }
}

// A terminal's reading of escape sequences, one byte at a time: whether it stands inside one,
// and whether the last text byte ended a line (CAN and SUB end any sequence and are no text).
struct ByteByByte {
  enum { kText, kEscape, kIntermediate, kControl, kString, kStringEscape } state = kText;
  bool lineStart = true;

  void Take(char ch) {
    const auto byte = static_cast<unsigned char>(ch);
    if (byte == 0x18 || byte == 0x1a) {
      state = kText;
      return;
    }
    switch (state) {
      case kText:
        if (byte == 0x1b) {
          state = kEscape;
        } else {
          lineStart = byte == '\n' || byte == '\r';
        }
        break;
      case kEscape:
        if (byte == '[') {
          state = kControl;
        } else if (std::string_view("]PX^_").find(ch) != std::string_view::npos) {
          state = kString;
        } else if (byte >= 0x20 && byte <= 0x2f) {
          state = kIntermediate;
        } else if (byte != 0x1b) {
          state = kText;
        }
        break;
      case kIntermediate:
        if (byte >= 0x30 && byte <= 0x7e) state = kText;
        break;
      case kControl:
        if (byte >= 0x40 && byte <= 0x7e) state = kText;
        if (byte == 0x1b) state = kEscape;
        break;
      case kString:
        if (byte == 0x07) state = kText;
        if (byte == 0x1b) state = kStringEscape;
        break;
      case kStringEscape:
        state = byte == '\\' ? kText : kString;
        break;
    }
  }
};

// The relay's bytes are followed a run of text at a time; what the notes know of the stream
// (inside a sequence, at a line start) is what a terminal reading each byte knows, wherever the
// stream is cut.
TEST(ClientNotes, FollowingTextInRunsKnowsWhatATerminalKnows) {
  constexpr std::string_view kBytes = "\x1b\x1b\x1b[[]PX^_\x07\\\x18\x1a\r\n1;m( #a";
  test::SeededRandom random(21);
  for (int stream = 0; stream < 300; ++stream) {
    std::string bytes;
    const int size = static_cast<int>(random.Below(400));
    for (int i = 0; i < size; ++i) bytes += kBytes[random.Below(kBytes.size())];
    ClientNotes notes;
    ByteByByte terminal;
    for (std::size_t at = 0; at < bytes.size();) {
      const std::size_t piece = std::min<std::size_t>(1 + random.Below(64), bytes.size() - at);
      notes.Follow(std::string_view(bytes).substr(at, piece));
      for (std::size_t i = at; i < at + piece; ++i) terminal.Take(bytes[i]);
      at += piece;
      ASSERT_EQ(notes.InEscape(), terminal.state != ByteByByte::kText)
          << "stream " << stream << " at " << at;
      ASSERT_EQ(notes.AtLineStart(), terminal.lineStart) << "stream " << stream << " at " << at;
    }
  }
}

// Long stretches of the relay, followed with nothing asked of them, are read from the bytes kept
// when a note comes: as a terminal reads them while no sequence began further back than the
// kept window (only a string of kilobytes does, and it counts as ended).
TEST(ClientNotes, FollowingLongStretchesKnowsWhatATerminalKnows) {
  constexpr std::string_view kBytes = "\x1b\x1b[[\x18\x1a\r\n1;m( #aaaaaaaaaaaa";
  test::SeededRandom random(22);
  for (int stream = 0; stream < 60; ++stream) {
    std::string bytes;
    const auto size = static_cast<std::size_t>(random.Below(3 * ClientNotes::kWindow));
    for (std::size_t i = 0; i < size; ++i) bytes += kBytes[random.Below(kBytes.size())];
    ClientNotes notes;
    ByteByByte terminal;
    for (std::size_t at = 0; at < bytes.size();) {
      const std::size_t piece =
          std::min<std::size_t>(1 + random.Below(2 * ClientNotes::kWindow), bytes.size() - at);
      notes.Follow(std::string_view(bytes).substr(at, piece));
      at += piece;
    }
    for (const char ch : bytes) terminal.Take(ch);
    ASSERT_EQ(notes.InEscape(), terminal.state != ByteByByte::kText) << "stream " << stream;
    ASSERT_EQ(notes.AtLineStart(), terminal.lineStart) << "stream " << stream;
  }
  ClientNotes notes;
  notes.Follow("\x1b]0;" + std::string(2 * ClientNotes::kWindow, 't'));
  EXPECT_FALSE(notes.InEscape()) << "a string longer than the window counts as ended";
}
}  // namespace
}  // namespace nvq
