#include "online/game_connection.h"

#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <string>

#include "support/manual_clock.h"
#include "support/scripted_line.h"

namespace nvq {
namespace {

// The relay takes the host's bytes in pieces beside the ring, a job a byte at a time from it:
// both leave the same unfinished line, however the bytes are cut.
TEST(GameConnection, TheUnfinishedLineIsTheSameReadInPiecesOrByteByByte) {
  std::mt19937 random(5);
  const std::string alphabet = "\r\r\nab:?";
  for (int text = 0; text < 200; ++text) {
    std::string bytes;
    const auto size = random() % (2 * GameConnection::kLineLimit);
    for (std::size_t i = 0; i < size; ++i) bytes += alphabet[random() % alphabet.size()];
    auto pieces = std::make_shared<test::ScriptedLineState>();
    auto singles = std::make_shared<test::ScriptedLineState>();
    GameConnection relay(std::make_unique<test::ScriptedLine>(pieces));
    GameConnection job(std::make_unique<test::ScriptedLine>(singles));
    for (std::size_t at = 0; at < bytes.size();) {
      const std::size_t piece = 1 + random() % 40;
      pieces->Host(std::string_view(bytes).substr(at, piece));
      singles->Host(std::string_view(bytes).substr(at, piece));
      std::string received;
      relay.PumpInto(received, piece);
      while (job.CharReady()) job.ReadChar();
      at += piece;
    }
    EXPECT_EQ(relay.UnfinishedLine(), job.UnfinishedLine()) << bytes;
  }
}

// Before the close, what waits in the ring and what the host still sends go to the idle sink (the
// last session's log) as long as the host keeps talking, within the bounds of bytes and time.
TEST(GameConnection, ClosingReadsWhatTheHostStillSendsWithinBounds) {
  using namespace std::chrono_literals;
  struct Case {
    const char* what;
    int replies;                      // how many waits bring the host's next bytes
    std::size_t replyBytes;           // each of them
    std::chrono::milliseconds pause;  // how long each wait lasts
    std::size_t expectedAtMost;       // what the sink gets beyond the first bytes
  };
  const Case cases[] = {
      {"the host answers twice, then pauses", 2, 10, 5ms, 20},
      {"a host that never pauses is read for a bound of time", 1000, 10, 50ms,
       10 * (LineDrain::kLongest / 50ms)},
      {"a flood is read for a bound of bytes", 1000, 64 * 1024, 0ms,
       LineDrain::kBytes + LineDrain::kReadBytes},
  };
  for (const Case& c : cases) {
    auto line = std::make_shared<test::ScriptedLineState>();
    line->descriptor = 5;
    test::ManualClock clock;
    GameConnection connection(std::make_unique<test::ScriptedLine>(line));
    line->Host("in the ring ");
    ASSERT_TRUE(connection.CharReady());
    line->Host("unread ");
    std::string sunk;
    connection.SetIdleSink([&](std::string_view bytes) { sunk += bytes; });
    int waits = 0;
    connection.DrainThenClose(
        [&](int fd, std::chrono::milliseconds timeout) {
          EXPECT_EQ(fd, 5);
          EXPECT_LE(timeout, LineDrain::kQuiet);
          clock.Advance(std::min(timeout, c.pause));
          if (waits++ < c.replies) line->Host(std::string(c.replyBytes, 'x'));
        },
        clock);
    EXPECT_TRUE(sunk.starts_with("in the ring unread ")) << c.what;
    EXPECT_LE(sunk.size() - 19, c.expectedAtMost) << c.what;
    if (c.replies == 2) {
      EXPECT_EQ(sunk, "in the ring unread " + std::string(20, 'x'));
    }
    EXPECT_EQ(line->closes, 1) << c.what;
    EXPECT_FALSE(connection.Live()) << c.what;
  }
}

// A job that still holds the connection reads the rest from the ring, as far as it has room.
TEST(GameConnection, ClosingWithoutASinkLeavesTheRestInTheRing) {
  auto line = std::make_shared<test::ScriptedLineState>();
  line->descriptor = 5;
  test::ManualClock clock;
  GameConnection connection(std::make_unique<test::ScriptedLine>(line));
  line->Host("Command? ");
  connection.DrainThenClose([](int, std::chrono::milliseconds) {}, clock);
  std::string read;
  while (connection.CharReady()) read += static_cast<char>(connection.ReadChar());
  EXPECT_EQ(read, "Command? ");
  EXPECT_EQ(line->closes, 1);
}

}  // namespace
}  // namespace nvq
