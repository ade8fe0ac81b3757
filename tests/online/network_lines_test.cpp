/*
 * Drives lines over real loopback sockets, with LoopbackServer as the host at the far end. A test
 * pumps the line until it is open and only then accepts the peer, since the kernel completes a
 * connection while it still stands in the listen queue. Bytes written at one end are then compared
 * with what arrives at the other, along with the state and reason the line reports. The failure
 * cases go through ConfiguredLineOpener, which hands back a line object even when nothing could be
 * opened.
 */
#include <gtest/gtest.h>

#include <string>

#include "loopback_server.h"
#include "online/configured_line_opener.h"
#include "online/tcp_line.h"
#include "online/telnet_line.h"
#include "platform/line_system.h"

namespace nvq {
namespace {

using test::LoopbackServer;
using test::PumpUntil;

std::string Address(const char* scheme, int port) {
  return std::string(scheme) + "://127.0.0.1:" + std::to_string(port);
}

TEST(NetworkLinesTest, TcpLineCarriesBytesBothWaysUnchanged) {
  LoopbackServer server;
  TcpLine line(RealLineSystem(), Address("tcp", server.port()), "127.0.0.1", server.port());
  line.Send("f\r\xFF");  // queued until the connection is made
  std::string received;
  ASSERT_TRUE(PumpUntil(line, received, [&] { return line.State() == LineState::kOpen; }))
      << line.Reason();
  ASSERT_TRUE(server.Accept());
  EXPECT_EQ(server.Read(3), "f\r\xFF");
  server.Write("Command? \xFF\r\n");
  // The 12 bytes are the nine of "Command? ", the 0xFF and CR LF; a line that took 0xFF for a
  // Telnet command would not deliver them unchanged.
  EXPECT_TRUE(PumpUntil(line, received, [&] { return received.size() >= 12; }));
  EXPECT_EQ(received, "Command? \xFF\r\n");
  EXPECT_EQ(line.Name(), Address("tcp", server.port()));
}

TEST(NetworkLinesTest, TelnetLineNegotiatesAndPassesOnlyData) {
  LoopbackServer server;
  TelnetLine line(RealLineSystem(), Address("telnet", server.port()), "127.0.0.1", server.port());
  std::string received;
  ASSERT_TRUE(PumpUntil(line, received, [&] { return line.State() == LineState::kOpen; }));
  ASSERT_TRUE(server.Accept());
  // Two option offers, IAC WILL 1 and IAC WILL 3, come before data in which 0xFF is doubled. Of
  // these 14 bytes seven are data: "Sector" and a single 0xFF. Each offer is answered with IAC DO
  // (FF FD) and the same option number.
  server.Write("\xFF\xFB\x01\xFF\xFB\x03Sector\xFF\xFF");
  EXPECT_TRUE(PumpUntil(line, received, [&] { return received.size() >= 7; }));
  EXPECT_EQ(received, "Sector\xFF");
  EXPECT_EQ(server.Read(6), "\xFF\xFD\x01\xFF\xFD\x03");
  line.Send("42\r");
  line.Send("\xFF");
  PumpUntil(line, received, [&] { return !line.WantsWrite(); });
  // CR goes out as CR NUL and 0xFF as a pair, so four bytes become six. The explicit length keeps
  // the NUL from ending the expected string.
  EXPECT_EQ(server.Read(6), std::string("42\r\0\xFF\xFF", 6));
}

TEST(NetworkLinesTest, ReceivesNoMoreThanTheRoomGiven) {
  LoopbackServer server;
  TcpLine line(RealLineSystem(), "tcp", "127.0.0.1", server.port());
  std::string received;
  ASSERT_TRUE(PumpUntil(line, received, [&] { return line.State() == LineState::kOpen; }));
  ASSERT_TRUE(server.Accept());
  server.Write(std::string(100, 'x'));
  // With data known to be ready, the empty result of the first Pump can only come from the room of
  // 0.
  pollfd entry{line.Descriptor(), POLLIN, 0};
  ASSERT_EQ(::poll(&entry, 1, LoopbackServer::kWaitMs), 1);
  line.Pump(received, 0);
  EXPECT_EQ(received, "");
  line.Pump(received, 10);
  EXPECT_EQ(received, std::string(10, 'x'));
  EXPECT_TRUE(PumpUntil(line, received, [&] { return received.size() >= 100; }));
  EXPECT_EQ(received.size(), 100u);
}

TEST(NetworkLinesTest, RefusedConnectionFailsWithTheReason) {
  int port = 0;
  {
    // The server gives up its port at the end of this block, so the connects below meet a port
    // without a listener.
    LoopbackServer server;
    port = server.port();
  }
  for (const char* scheme : {"tcp", "telnet"}) {
    std::unique_ptr<GameLine> line =
        ConfiguredLineOpener::OpenAddress(RealLineSystem(), Address(scheme, port), LineSettings{});
    std::string received;
    PumpUntil(*line, received, [&] { return line->State() == LineState::kFailed; });
    EXPECT_EQ(line->State(), LineState::kFailed) << scheme;
    EXPECT_EQ(line->Reason(), "connection refused") << scheme;
    line->Send("nothing goes out");
    line->Close();
    line->Close();
  }
}

TEST(NetworkLinesTest, HostClosingEndsTheLineAfterTheLastBytes) {
  LoopbackServer server;
  TelnetLine line(RealLineSystem(), "telnet", "127.0.0.1", server.port());
  std::string received;
  ASSERT_TRUE(PumpUntil(line, received, [&] { return line.State() == LineState::kOpen; }));
  ASSERT_TRUE(server.Accept());
  server.Write("Goodbye\r\n");
  // Closing at once puts the end of the stream right behind the text: the line has to deliver its
  // nine bytes before it turns kClosed.
  server.ClosePeer();
  EXPECT_TRUE(PumpUntil(line, received, [&] { return line.State() == LineState::kClosed; }));
  EXPECT_EQ(received, "Goodbye\r\n");
  EXPECT_EQ(line.Reason(), "Connection closed by the host");
  EXPECT_EQ(line.Descriptor(), -1);
}

TEST(NetworkLinesTest, UnknownHostAndBadAddressesFail) {
  struct Case {
    const char* address;
    const char* reason;
  };
  const Case cases[] = {
      {"telnet://", "not a device path, telnet://host:port or tcp://host:port"},
      {"tcp://127.0.0.1", "not a device path, telnet://host:port or tcp://host:port"},
      {"ttyS0", "not a device path, telnet://host:port or tcp://host:port"},
      {"/nonexistent/device", "no such file or directory"},
  };
  for (const Case& c : cases) {
    std::unique_ptr<GameLine> line =
        ConfiguredLineOpener::OpenAddress(RealLineSystem(), c.address, LineSettings{});
    // Checked without pumping: these lines have already failed when OpenAddress returns.
    EXPECT_EQ(line->State(), LineState::kFailed) << c.address;
    EXPECT_EQ(line->Reason(), c.reason) << c.address;
  }
}

}  // namespace
}  // namespace nvq

namespace nvq {
namespace {

TEST(NetworkLinesTest, OpenerMapsComPortsToTheirAddresses) {
  test::LoopbackServer server;
  const std::string address = "tcp://localhost:" + std::to_string(server.port());
  ConfiguredLineOpener opener(RealLineSystem(),
                              {"/dev/ttyS0", address, "/dev/ttyS2", "/dev/ttyS3"});
  LineSettings settings;
  // Ports count from 0, so 1 picks the second of the four addresses and 4, used below, is one past
  // the last.
  settings.port = 1;
  std::unique_ptr<GameLine> line = opener.Open(settings);
  EXPECT_EQ(line->Name(), address);
  // "localhost" is a name: it is looked up aside while the line says it is connecting.
  std::string received;
  EXPECT_TRUE(test::PumpUntil(*line, received, [&] { return line->State() == LineState::kOpen; }))
      << line->Reason();
  settings.port = 4;
  EXPECT_EQ(opener.Open(settings)->Reason(), "no such port");
}

}  // namespace
}  // namespace nvq
