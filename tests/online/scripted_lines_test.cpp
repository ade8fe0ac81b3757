/*
 * Runs TCP, Telnet, serial and client lines against a scripted line system, so that refusals, full
 * buffers and lost connections happen on demand without a network. Constructing a TCP or Telnet
 * line begins its look-up, and only then does system.lookup point to something the test can fill
 * in. Each Pump then moves the line on by what the script allows: look-up, connect, reads and
 * writes. The checks compare the line's state and reason with the bytes and descriptors the system
 * recorded.
 */
#include <gtest/gtest.h>

#include "online/client_line.h"
#include "online/serial_line.h"
#include "online/tcp_line.h"
#include "online/telnet_line.h"
#include "scripted_line_system.h"

namespace nvq {
namespace {

using test::ScriptedLineSystem;

// Close must work in both unfinished phases: during the look-up there is no socket yet, during the
// connect there is one to give back.
TEST(ScriptedLinesTest, CloseWhileLookingUpOrConnectingGivesEverythingUp) {
  ScriptedLineSystem system;
  TcpLine line(system, "tcp://game.example:2002", "game.example", 2002);
  std::string received;
  line.Pump(received, 100);
  EXPECT_EQ(line.State(), LineState::kConnecting);
  EXPECT_EQ(line.Descriptor(), 90);  // woken by the look-up
  EXPECT_FALSE(line.WantsWrite());
  line.Close();
  EXPECT_EQ(line.State(), LineState::kClosed);
  EXPECT_EQ(line.Descriptor(), -1);

  TcpLine second(system, "tcp://game.example:2002", "game.example", 2002);
  // The system remembers the last look-up begun, so this now scripts the second line's and no
  // longer the first's.
  system.lookup->addresses.resize(1);
  system.lookup->done = true;
  second.Pump(received, 100);
  EXPECT_EQ(second.State(), LineState::kConnecting);
  EXPECT_EQ(second.Descriptor(), 20);
  EXPECT_TRUE(second.WantsWrite());  // the connect ends when the socket is writable
  second.Close();
  // Sockets are numbered from 20, and the first line never got as far as asking for one.
  EXPECT_EQ(system.closed, std::vector<int>{20});
}

// connectReady makes the socket poll as writable, and pendingError then tells whether that connect
// succeeded. Socket 20 is refused and closed before 21 is tried.
TEST(ScriptedLinesTest, EachAddressIsTriedUntilOneConnects) {
  ScriptedLineSystem system;
  TcpLine line(system, "tcp", "game.example", 2002);
  system.lookup->addresses.resize(2);
  system.lookup->done = true;
  system.connectReady = true;
  system.pendingError = ECONNREFUSED;
  std::string received;
  line.Pump(received, 100);  // the first connect begins
  line.Pump(received, 100);  // it is refused and the second begins
  EXPECT_EQ(line.State(), LineState::kConnecting);
  EXPECT_EQ(system.closed, std::vector<int>{20});
  system.pendingError = 0;
  // Sent while still connecting: the byte is held and goes out once the second address connects.
  line.Send("x");
  line.Pump(received, 100);
  EXPECT_EQ(line.State(), LineState::kOpen);
  EXPECT_EQ(line.Descriptor(), 21);
  EXPECT_EQ(system.written, "x");
}

// Here the connect fails at once instead of being left in progress, so a single Pump reaches the
// final state.
TEST(ScriptedLinesTest, FailuresAndLossesSayWhy) {
  struct Case {
    const char* what;
    int lookupOrConnect;  // 0: the look-up fails, else the connect's errno
    const char* reason;
  };
  const Case cases[] = {
      {"unknown host", 0, "unknown host"},
      {"refused", ECONNREFUSED, "connection refused"},
      {"unreachable", ENETUNREACH, "network is unreachable"},
  };
  for (const Case& c : cases) {
    ScriptedLineSystem system;
    TcpLine line(system, "tcp", "game.example", 2002);
    system.lookup->done = true;
    if (c.lookupOrConnect == 0) {
      system.lookup->error = "unknown host";
    } else {
      // With a single address there is nothing left to try, so its error becomes the line's
      // reason.
      system.lookup->addresses.resize(1);
      system.connectError = c.lookupOrConnect;
    }
    std::string received;
    line.Pump(received, 100);
    EXPECT_EQ(line.State(), LineState::kFailed) << c.what;
    EXPECT_EQ(line.Reason(), c.reason) << c.what;
  }
}

// Bytes that came before the end are still delivered. A reset reads as an ordinary close by the
// host, while other errors give the system's own text.
TEST(ScriptedLinesTest, OpenLineEndsOnHostCloseResetOrDeviceError) {
  struct Case {
    const char* what;
    ScriptedLineSystem::ReadResult read;
    LineState state;
    const char* reason;
  };
  const Case cases[] = {
      {"end of stream", {"", 0}, LineState::kClosed, "Connection closed by the host"},
      {"reset", {"", ECONNRESET}, LineState::kClosed, "Connection closed by the host"},
      {"device gone", {"", EIO}, LineState::kClosed, "Input/output error"},
  };
  for (const Case& c : cases) {
    ScriptedLineSystem system;
    // Error 0 means the connect is complete as soon as it is started.
    system.connectError = 0;
    TcpLine line(system, "tcp", "127.0.0.1", 2002);
    system.lookup->addresses.resize(1);
    system.lookup->done = true;
    system.reads.push_back({"last words", 0});
    system.reads.push_back(c.read);
    std::string received;
    line.Pump(received, 100);
    line.Pump(received, 100);
    EXPECT_EQ(received, "last words") << c.what;
    EXPECT_EQ(line.State(), c.state) << c.what;
    EXPECT_EQ(line.Reason(), c.reason) << c.what;
  }
  // A tty that has nothing to read reads 0 bytes and stays open.
  ScriptedLineSystem system;
  SerialLine serial(system, "/dev/ttyS0", LineSettings{});
  // The same empty read that ended the TCP line above as end of stream.
  system.reads.push_back({"", 0});
  std::string received;
  serial.Pump(received, 100);
  EXPECT_EQ(serial.State(), LineState::kOpen);
}

// Unsent bytes stay queued across Pumps, and WantsWrite stays true until the last has gone.
TEST(ScriptedLinesTest, SendingWaitsForRoomAndKeepsOrder) {
  ScriptedLineSystem system;
  system.connectError = 0;
  TelnetLine line(system, "telnet", "127.0.0.1", 23);
  system.lookup->addresses.resize(1);
  system.lookup->done = true;
  system.writeRoom = 0;
  std::string received;
  line.Pump(received, 100);
  line.Send("12\r");
  line.Send("f");
  line.Pump(received, 100);
  EXPECT_TRUE(line.WantsWrite());
  EXPECT_EQ(system.written, "");
  // Room for two of the queued bytes; Write uses the room up, so the rest waits for the next
  // raise.
  system.writeRoom = 2;
  line.Pump(received, 100);
  EXPECT_EQ(system.written, "12");
  system.writeRoom = 100;
  line.Pump(received, 100);
  // Telnet sends a bare carriage return as CR NUL, so four keys become five bytes. The explicit
  // length keeps the NUL from cutting the expected string short.
  EXPECT_EQ(system.written, std::string("12\r\0f", 5));
  EXPECT_FALSE(line.WantsWrite());
  system.writeError = EPIPE;
  line.Send("x");
  line.Pump(received, 100);
  EXPECT_EQ(line.State(), LineState::kClosed);
  EXPECT_EQ(line.Reason(), "Connection closed by the host");
}

// Either end may begin a compressed stream (COMPRESS2) that was never agreed: the line ends as
// broken, and what would have been inflated after it never comes out.
TEST(ScriptedLinesTest, CompressionNotAgreedEndsTelnetLinesOnBothSides) {
  // The length is given because the data holds a zero byte: 6 for the text, 5 for the Telnet
  // sequence and 14 for what follows it.
  const std::string stream(
      "Sector\xFF\xFA\x56\xFF\xF0"
      "\x78\x9C\x2B\x4E\x4D\x2E\x4A\x2D\x01\x00\x08\xD1\x02\x87",
      25);
  const std::string reason = "Telnet protocol error: compression begun without agreement";
  {
    ScriptedLineSystem system;
    system.connectError = 0;
    TelnetLine host(system, "telnet", "127.0.0.1", 23);
    system.lookup->addresses.resize(1);
    system.lookup->done = true;
    system.reads.push_back({stream, 0});
    // Queued behind the bad stream to show that a line ended this way hands out nothing more.
    system.reads.push_back({"more", 0});
    std::string received;
    host.Pump(received, 100);
    host.Pump(received, 100);
    EXPECT_EQ(received, "Sector");
    EXPECT_EQ(host.State(), LineState::kClosed);
    EXPECT_EQ(host.Reason(), reason);
  }
  ScriptedLineSystem system;
  // A client line starts from a descriptor that is already connected, so there is no look-up or
  // connect to script.
  ClientLine client(system, 30, "player");
  system.reads.push_back({stream, 0});
  std::string received;
  client.Pump(received, 100);
  client.Pump(received, 100);
  EXPECT_EQ(received, "Sector");
  EXPECT_EQ(client.State(), LineState::kClosed);
  EXPECT_EQ(client.Reason(), reason);
}

}  // namespace
}  // namespace nvq
