#include "online/telnet_endpoint.h"

#include <gtest/gtest.h>
#include <libtelnet.h>

#include <array>
#include <random>
#include <string>
#include <vector>
#include "online/telnet_test_bytes.h"

namespace nvq {
namespace {

using test::kNul;

constexpr std::array<TelnetRole, 3> kRoles = {TelnetRole::kGameClient, TelnetRole::kProxyServer,
                                              TelnetRole::kGameHost};
constexpr std::array<const char*, 3> kRoleNames = {"game client", "proxy server", "game host"};

// What the peer sends, the data bytes that come out and the replies of each role, in the order
// of kRoles: the three option tables side by side, so that the two ends of each connection
// can be read against each other (the game client against the game host and the proxy's
// host side, the proxy's client side against a player's client).
struct EventCase {
  const char* what;
  std::string fromPeer;
  std::string data;
  std::array<std::string, 3> replies;
};

const EventCase kEvents[] = {
    {"will echo", IAC WILL "\x01", "", {IAC DO "\x01", IAC DONT "\x01", IAC DONT "\x01"}},
    {"do echo", IAC DO "\x01", "", {IAC WONT "\x01", IAC WILL "\x01", IAC WILL "\x01"}},
    {"will suppress go-ahead", IAC WILL "\x03", "", {IAC DO "\x03", IAC DO "\x03", IAC DO "\x03"}},
    {"do suppress go-ahead",
     IAC DO "\x03",
     "",
     {IAC WILL "\x03", IAC WILL "\x03", IAC WILL "\x03"}},
    {"will window size", IAC WILL "\x1F", "", {IAC DONT "\x1F", IAC DONT "\x1F", IAC DO "\x1F"}},
    {"do window size", IAC DO "\x1F", "", {IAC WILL "\x1F", IAC WONT "\x1F", IAC WONT "\x1F"}},
    {"will terminal type", IAC WILL "\x18", "", {IAC DONT "\x18", IAC DONT "\x18", IAC DO "\x18"}},
    {"do terminal type", IAC DO "\x18", "", {IAC WILL "\x18", IAC WONT "\x18", IAC WONT "\x18"}},
    {"will line mode", IAC WILL "\x22", "", {IAC DONT "\x22", IAC DONT "\x22", IAC DONT "\x22"}},
    {"do line mode", IAC DO "\x22", "", {IAC WONT "\x22", IAC WONT "\x22", IAC WONT "\x22"}},
    {"won't echo, never agreed", IAC WONT "\x01", "", {"", "", ""}},
    {"subnegotiation of an unknown option between data",
     "a" IAC SB "\x22xyz" IAC SE "b",
     "ab",
     {"", "", ""}},
    {"a bare command between data", "a" IAC NOP "b", "ab", {"", "", ""}},
    {"escaped 0xFF",
     "a" IAC IAC "b",
     "a\xFF"
     "b",
     {"", "", ""}},
    {"carriage returns",
     "x\r" + kNul + "y\r\nz" + kNul + "\r",
     "x\ry\r\nz" + kNul + "\r",
     {"", "", ""}},
    {"negotiation inside a line",
     "Sec" IAC WILL "\x03"
     "tor",
     "Sector",
     {IAC DO "\x03", IAC DO "\x03", IAC DO "\x03"}},
};

// Every role's endpoint, fed each case whole and one byte a call (a CR NUL or a negotiation cut
// across reads gives what it gives whole).
TEST(TelnetEndpointTest, EachRoleAnswersEachEvent) {
  for (const EventCase& c : kEvents) {
    for (std::size_t role = 0; role < kRoles.size(); ++role) {
      for (const bool byteByByte : {false, true}) {
        TelnetEndpoint endpoint(kRoles[role]);
        std::string data;
        std::string replies;
        if (byteByByte) {
          for (const char ch : c.fromPeer) endpoint.Receive({&ch, 1}, data, replies);
        } else {
          endpoint.Receive(c.fromPeer, data, replies);
        }
        const std::string where = std::string(c.what) + ", " + kRoleNames[role] +
                                  (byteByByte ? ", byte by byte" : ", whole");
        EXPECT_EQ(data, c.data) << where;
        EXPECT_EQ(replies, c.replies[role]) << where;
        EXPECT_TRUE(endpoint.Error().empty()) << where;
      }
    }
  }
}

// The handler sees each negotiation once, and what it sends follows libtelnet's own reply in
// the replies of that call; protocol bytes sent outside a call go where the caller says.
TEST(TelnetEndpointTest, HandlerAnswersInTheRepliesOfItsCall) {
  std::vector<int> seen;
  TelnetEndpoint* self = nullptr;
  TelnetEndpoint endpoint(TelnetRole::kGameHost,
                          [&](const telnet_event_t& event, std::string& replies) {
                            seen.push_back(event.type);
                            if (event.type == TELNET_EV_WILL) self->AskTerminalType(replies);
                          });
  self = &endpoint;
  std::string offer;
  endpoint.Negotiate(TELNET_DO, TELNET_TELOPT_TTYPE, offer);
  EXPECT_EQ(offer, IAC DO "\x18");

  std::string data;
  std::string replies;
  endpoint.Receive(IAC WILL
                   "\x18"
                   "a",
                   data, replies);
  EXPECT_EQ(data, "a");
  EXPECT_EQ(replies, IAC SB "\x18\x01" IAC SE);  // already asked for: no second DO
  endpoint.Receive(IAC SB "\x18" + kNul + "ANSI" IAC SE, data, replies);
  EXPECT_EQ(seen, (std::vector<int>{TELNET_EV_WILL, TELNET_EV_SUBNEGOTIATION, TELNET_EV_TTYPE}));
}

// After the peer broke the protocol neither data nor negotiation comes out, whichever role.
TEST(TelnetEndpointTest, NothingAfterAFault) {
  for (const TelnetRole role : kRoles) {
    int negotiations = 0;
    TelnetEndpoint endpoint(role, [&](const telnet_event_t&, std::string&) { ++negotiations; });
    std::string data;
    std::string replies;
    endpoint.Receive("ok" IAC SB "\x56" IAC SE "after", data, replies);
    negotiations = 0;  // the subnegotiation that began the fault was seen
    endpoint.Receive(IAC DO
                     "\x03"
                     "later",
                     data, replies);
    EXPECT_EQ(data, "ok");
    EXPECT_EQ(replies, "");
    EXPECT_EQ(negotiations, 0);
    EXPECT_EQ(endpoint.Error(), TelnetEndpoint::kCompressionError);
  }
}

// Text in runs against its definition a byte at a time: 0xFF doubled, a CR that no LF follows
// given its NUL, however the text is cut into calls.
TEST(TelnetEndpointTest, TextInRunsGivesWhatByteByByteGives) {
  std::mt19937 random(17);
  const std::string alphabet = std::string("\r\r\n\nab") + '\0' + "\xFF";
  for (int text = 0; text < 300; ++text) {
    std::string bytes;
    const auto size = random() % 40;
    for (std::size_t i = 0; i < size; ++i) bytes += alphabet[random() % alphabet.size()];
    std::string expected;
    bool pending = false;
    for (const char ch : bytes) {
      if (pending && ch != '\n') expected += '\0';
      expected += ch;
      if (ch == '\xFF') expected += ch;
      pending = ch == '\r';
    }
    if (pending) expected += '\0';

    TelnetEndpoint endpoint(TelnetRole::kGameClient);
    std::string wire;
    for (std::size_t at = 0; at < bytes.size();) {
      const std::size_t piece = 1 + random() % 6;
      endpoint.SendText(std::string_view(bytes).substr(at, piece), wire);
      at += piece;
    }
    endpoint.EndText(wire);
    EXPECT_EQ(wire, expected);
  }
}

}  // namespace
}  // namespace nvq
