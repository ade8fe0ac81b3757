#include "online/game_connection.h"

#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <string>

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

}  // namespace
}  // namespace nvq
