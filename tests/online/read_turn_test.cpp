#include "online/read_turn.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "online/game_connection.h"
#include "online/telnet_line.h"
#include "online/telnet_proxy.h"
#include "scripted_line_system.h"
#include "scripted_session.h"
#include "support/manual_clock.h"
#include "support/memory_file_system.h"
#include "support/scripted_line.h"
#include "support/universe_fixture.h"

namespace nvq {
namespace {

using std::chrono::milliseconds;

// A line system whose every read takes readTime of the test's clock; what it hands out never
// ends (the same chunk again and again, after an opening).
class EndlessReads final : public test::ScriptedLineSystem {
 public:
  EndlessReads(test::ManualClock& clock, std::string opening, std::string chunk, milliseconds took)
      : clock_(clock), chunk_(std::move(chunk)), took_(took) {
    if (!opening.empty()) reads.push_back({std::move(opening), 0});
  }
  SysResult Read(int fd, char* buffer, std::size_t size) override {
    clock_.Advance(took_);
    ++count;
    if (reads.empty()) reads.push_back({chunk_, 0});
    return ScriptedLineSystem::Read(fd, buffer, size);
  }
  int count = 0;

 private:
  test::ManualClock& clock_;
  std::string chunk_;
  milliseconds took_;
};

std::string Repeated(std::string_view piece, std::size_t times) {
  std::string text;
  for (std::size_t i = 0; i < times; ++i) text += piece;
  return text;
}

// A session's pass on the connection: it reads whatever comes until nothing does, within one
// turn (the loop's own bound is only there to end a test that fails).
void Pass(GameConnection& connection, Clock& clock) {
  const ReadTurn::Scope turn(&connection.Turn(), clock);
  for (int read = 0; read < 1'000'000 && connection.CharReady(); ++read) connection.ReadChar();
}

// Whatever the host sends and however much of it the telnet layer swallows, a turn reads for
// ReadTurn::kTime or ReadTurn::kBytes and then gives the loop back; the next turn goes on
// where it stopped.
TEST(ReadTurn, AConnectionsTurnEndsWithItsTimeOrItsBytes) {
  constexpr milliseconds kSlow{1};
  constexpr milliseconds kFast{0};
  constexpr int kReadsInTime = ReadTurn::kTime / kSlow;
  constexpr std::size_t kRoom = GameConnection::kRingCells - 1;  // the most a read asks for
  struct Case {
    const char* what;
    std::string opening;
    std::string chunk;
    milliseconds took;
    int readsInATurn;
  };
  const Case cases[] = {
      {"negotiation storm, slow", "", Repeated("\xFF\xFD\x22", 60), kSlow, kReadsInTime},
      {"negotiation storm, fast", "", Repeated("\xFF\xF1", 2048), kFast,
       static_cast<int>(ReadTurn::kBytes / kRoom)},
      {"a subnegotiation that never ends", "\xFF\xFA\x22", std::string(1000, 'x'), kSlow,
       kReadsInTime},
      // Each read fills a little of the ring, which the pass empties at once: without a turn
      // the pass would read on for ever.
      {"a slow drip of data", "", "Sector: ", kSlow, kReadsInTime},
      {"a fast drip of data", "", "Sector: ", kFast, static_cast<int>(ReadTurn::kBytes / 8)},
  };
  for (const Case& c : cases) {
    test::ManualClock clock;
    EndlessReads system(clock, c.opening, c.chunk, c.took);
    system.connectError = 0;
    auto line = std::make_unique<TelnetLine>(system, "telnet", "127.0.0.1", 23);
    system.lookup->addresses.resize(1);
    system.lookup->done = true;
    GameConnection connection(std::move(line));

    Pass(connection, clock);
    EXPECT_EQ(system.count, c.readsInATurn) << c.what;
    Pass(connection, clock);
    EXPECT_EQ(system.count, 2 * c.readsInATurn) << c.what << ", the next turn";
    // Outside a turn a pump keeps to its own bounds only (a caller that pumps by itself).
    const int before = system.count;
    connection.Pump();
    EXPECT_GT(system.count, before) << c.what << ", outside a turn";
    EXPECT_TRUE(connection.Live()) << c.what;
  }
}

// The turn's time also ends a line that reads no system (a test's own), and a turn begun
// inside another gives the outer one back when it ends.
TEST(ReadTurn, TimeEndsAnyLineAndTurnsNest) {
  test::ManualClock clock;
  auto state = std::make_shared<test::ScriptedLineState>();
  GameConnection connection(std::make_unique<test::ScriptedLine>(state));
  const ReadTurn::Scope outer(&connection.Turn(), clock);
  clock.Advance(ReadTurn::kTime);
  {
    const ReadTurn::Scope inner(&connection.Turn(), clock);
    EXPECT_FALSE(connection.Turn().Spent());
  }
  EXPECT_TRUE(connection.Turn().Spent());
  state->Host("Command? ");
  EXPECT_FALSE(connection.CharReady());
  EXPECT_EQ(state->Unread(), "Command? ");
}

// The player's client is read for one turn a pump: a client that floods the proxy with
// negotiation, however slowly it decodes, gives the loop back.
TEST(ReadTurn, TheProxyReadsItsClientForOneTurnAPump) {
  class OneClient final : public ListenSystem {
   public:
    SysResult Listen(const std::string& /*host*/, int /*port*/) override { return {5, 0}; }
    int BoundPort(int /*fd*/) override { return 2323; }
    SysResult Accept(int /*fd*/) override {
      if (accepted_) return {-1, EAGAIN};
      accepted_ = true;
      return {30, 0};
    }
    SysResult OpenSpare() override { return {6, 0}; }
    void WaitAny(const std::vector<WatchedDescriptor>& /*watched*/,
                 milliseconds /*timeout*/) override {}

   private:
    bool accepted_ = false;
  };
  test::ManualClock clock;
  EndlessReads system(clock, "", Repeated("\xFF\xF1", 50), milliseconds(1));
  OneClient listen;
  test::MemoryFileSystem files;
  test::MemoryOutputFiles output(files);
  test::Universe universe;
  auto host = std::make_shared<test::ScriptedLineState>();
  TelnetProxy proxy(
      system, listen, {"127.0.0.1", 0}, [&] { return std::make_unique<test::ScriptedLine>(host); },
      ProxyStorage{files, output, "logs", universe.store(), clock});
  std::string error;
  ASSERT_TRUE(proxy.Listen(error)) << error;
  proxy.Pump();
  ASSERT_TRUE(proxy.ClientConnected());
  EXPECT_EQ(system.count, ReadTurn::kTime / milliseconds(1));
  proxy.Pump();
  EXPECT_EQ(system.count, 2 * (ReadTurn::kTime / milliseconds(1)));
}

}  // namespace
}  // namespace nvq
