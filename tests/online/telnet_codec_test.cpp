#include "online/telnet_codec.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

#include "online/telnet_bytes.h"
#include "online/telnet_test_bytes.h"

namespace nvq {
namespace {

using test::kNul;

struct NegotiationCase {
  const char* what;
  std::string fromHost;
  // What is left for the program once the negotiation is taken out.
  std::string data;
  std::string replies;
};

// Gives + a std::string to start from. It stops at the first zero byte, so zeros have to come from
// kNul.
std::string Bytes(const char* text) {
  return text;
}

// Adjacent literals join, so IAC WILL "\x01" is the three bytes FF FB 01. The window size reply
// carries two 16-bit numbers, high byte first: 00 50 is 80 columns and 00 19 is 25 rows. Literals
// are split after "\xFF" where a hex digit such as b follows, as the escape would otherwise take
// it in.
const NegotiationCase kNegotiation[] = {
    {"plain text", "Command? ", "Command? ", ""},
    {"host will echo", IAC WILL "\x01", "", IAC DO "\x01"},
    {"host will suppress go-ahead", IAC WILL "\x03", "", IAC DO "\x03"},
    {"host asks us to suppress go-ahead", IAC DO "\x03", "", IAC WILL "\x03"},
    {"host asks us to echo", IAC DO "\x01", "", IAC WONT "\x01"},
    {"host offers line mode", IAC WILL "\x22", "", IAC DONT "\x22"},
    {"host asks for line mode", IAC DO "\x22", "", IAC WONT "\x22"},
    {"host asks for the window size", IAC DO "\x1F", "",
     IAC WILL "\x1F" IAC SB "\x1F" + kNul + "\x50" + kNul + "\x19" IAC SE},
    {"host asks for the terminal type", IAC DO "\x18" IAC SB "\x18\x01" IAC SE, "",
     IAC WILL "\x18" IAC SB "\x18" + kNul + "ANSI" IAC SE},
    {"escaped 0xFF in the data", "a" IAC IAC "b",
     "a\xFF"
     "b",
     ""},
    {"bare carriage return", "x\r" + kNul + "y\r\n", "x\ry\r\n", ""},
    {"options between data",
     "Sec" IAC WILL "\x01"
     "tor",
     "Sector", IAC DO "\x01"},
    {"host confirms what we asked is unchanged", IAC WONT "\x01", "", ""},
};

// Feeds bytes to the codec whole, or one byte a read.
void Feed(TelnetCodec& codec, std::string_view bytes, bool byteByByte, std::string& data,
          std::string& replies) {
  if (!byteByByte) {
    codec.Receive(bytes, data, replies);
    return;
  }
  // The view covers only the loop variable, which is gone after this pass, so the codec has to
  // keep its own copy of an unfinished command.
  for (const char ch : bytes) codec.Receive(std::string_view(&ch, 1), data, replies);
}

TEST(TelnetCodecTest, NegotiationWholeAndByteByByte) {
  for (const NegotiationCase& c : kNegotiation) {
    for (const bool byteByByte : {false, true}) {
      TelnetCodec codec;
      std::string data;
      std::string replies;
      Feed(codec, c.fromHost, byteByByte, data, replies);
      EXPECT_EQ(data, c.data) << c.what << (byteByByte ? " (byte by byte)" : "");
      EXPECT_EQ(replies, c.replies) << c.what << (byteByByte ? " (byte by byte)" : "");
      EXPECT_TRUE(codec.Error().empty()) << c.what;
    }
  }
}

// Whole, and one byte a call as the session types: a CR's NUL depends on the byte after it,
// whichever call brings that byte, and a CR last of all is ended when the line writes out.
TEST(TelnetCodecTest, SendEscapesAndEndsLoneCarriageReturns) {
  struct Case {
    std::string data;
    std::string wire;
  };
  const Case cases[] = {
      {"f", "f"},
      {"123\r", "123\r" + kNul},
      {"\r", "\r" + kNul},
      {"a\r\nb", "a\r\nb"},
      {"1\r2\r\n", "1\r" + kNul + "2\r\n"},
      {Bytes("\xC4\xFF"
             "cim"),
       Bytes("\xC4\xFF\xFF"
             "cim")},
  };
  for (const Case& c : cases) {
    for (const bool byteByByte : {false, true}) {
      TelnetCodec codec;
      std::string wire;
      if (byteByByte) {
        for (const char ch : c.data) codec.Send(std::string_view(&ch, 1), wire);
      } else {
        codec.Send(c.data, wire);
      }
      codec.EndSend(wire);
      EXPECT_EQ(wire, c.wire) << c.data << (byteByByte ? " byte by byte" : " whole");
    }
  }
}

TEST(TelnetCodecTest, OnceAgreedAnOptionIsNotAnsweredAgain) {
  TelnetCodec codec;
  std::string data;
  std::string replies;
  codec.Receive(IAC WILL "\x01", data, replies);
  // Drops the first answer, so that anything found below can only answer the repeat. Two sides
  // that answered every repeat could go on forever.
  replies.clear();
  codec.Receive(IAC WILL "\x01", data, replies);
  EXPECT_EQ(replies, "");
}

// A compressed stream (COMPRESS2, option 86) was never agreed: libtelnet would inflate what
// follows, so it is a protocol error and not one byte after it comes out, however it is cut.
TEST(TelnetCodecTest, CompressionNotAgreedBreaksTheLine) {
  // "secret", deflated.
  const std::string deflated =
      Bytes("\x78\x9C\x2B\x4E\x4D\x2E\x4A\x2D\x01") + kNul + Bytes("\x08\xD1\x02\x87");
  struct Case {
    const char* what;
    std::string fromHost;
    std::string data;  // what comes out before the fault
  };
  const Case cases[] = {
      {"compression begun", "Sector" IAC SB "\x56" IAC SE + deflated, "Sector"},
      {"compression begun after a cut-off subnegotiation", IAC SB "\x56" IAC "R" + deflated, ""},
      // Found by the telnet stream fuzzer.
      {"fuzzer finding",
       Bytes(IAC SB "\x56" IAC "RH\x89\xFB" IAC IAC IAC) + kNul +
           Bytes("\xC3\x01\x01\xC3\xC3\xC3\xC3\xC3\xC3\xC3\xC3\xC3\xC3\x01\x09"),
       ""},
  };
  for (const Case& c : cases) {
    for (const bool byteByByte : {false, true}) {
      TelnetCodec codec;
      std::string data;
      std::string replies;
      Feed(codec, c.fromHost, byteByByte, data, replies);
      codec.Receive(deflated, data, replies);
      EXPECT_EQ(data, c.data) << c.what << (byteByByte ? " (byte by byte)" : "");
      EXPECT_FALSE(codec.Error().empty()) << c.what << (byteByByte ? " (byte by byte)" : "");
    }
  }
  TelnetCodec codec;
  std::string data;
  std::string replies;
  codec.Receive(IAC SB "\x56" IAC SE, data, replies);
  EXPECT_EQ(codec.Error(), TelnetCodec::kCompressionError);
}

// The data bytes in runs, against their definition a byte at a time, with the stream cut
// anywhere (a CR at the end of one piece and its NUL at the start of the next).
TEST(TelnetBytesTest, RunsGiveWhatByteByByteGives) {
  std::mt19937 random(11);
  const std::string alphabet = std::string("\r\r\nab") + '\0' + '\0' + "\xFF\xFF";
  for (int text = 0; text < 300; ++text) {
    std::string bytes;
    const auto size = random() % 60;
    for (std::size_t i = 0; i < size; ++i) bytes += alphabet[random() % alphabet.size()];
    std::string doubled;
    std::string received;
    bool afterCr = false;
    for (const char ch : bytes) {
      doubled += ch;
      if (ch == '\xFF') doubled += ch;
      if (!(afterCr && ch == '\0')) received += ch;
      afterCr = ch == '\r';
    }
    std::string inRuns;
    std::string receivedInRuns;
    bool runAfterCr = false;
    for (std::size_t at = 0; at < bytes.size();) {
      const std::size_t piece = 1 + random() % 8;
      AppendIacDoubled(std::string_view(bytes).substr(at, piece), inRuns);
      AppendDroppingNulAfterCr(std::string_view(bytes).substr(at, piece), runAfterCr,
                               receivedInRuns);
      at += piece;
    }
    EXPECT_EQ(inRuns, doubled);
    EXPECT_EQ(receivedInRuns, received);
    EXPECT_EQ(runAfterCr, afterCr);
  }
}

}  // namespace
}  // namespace nvq
