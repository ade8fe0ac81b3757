/*
 * Checks how line settings become a termios frame, and how a serial line opens, uses and gives
 * back its device. The first two tests are plain tables of index conversions. The last one opens a
 * pseudo terminal through a line system that passes calls on to the machine and records the
 * settings and modem lines asked for. What the terminal really keeps is read back from it, and the
 * rest is checked in that record.
 */
#include "online/serial_line.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <pty.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "loopback_server.h"
#include "online/configured_line_opener.h"
#include "settings/options.h"

namespace nvq {
namespace {

// A row holds port, baud, parity, data bits and stop bits, all but the port being table indices.
// {0, 8, 0, 2, 1} is 19200 baud, space parity, 7 data bits and 2 stop bits. CMSPAR turns odd
// parity into mark and even parity into space.
TEST(SerialLineTest, FormatOfEveryModemChoice) {
  struct Case {
    LineSettings settings;
    speed_t speed;
    tcflag_t flags;
  };
  const Case cases[] = {
      {{0, 2, 4, 3, 0}, B300, CS8},
      {{0, 8, 0, 2, 1}, B19200, CS7 | PARENB | CMSPAR | CSTOPB},
      {{0, 5, 1, 3, 0}, B2400, CS8 | PARENB | PARODD},
      {{0, 7, 2, 2, 0}, B9600, CS7 | PARENB | PARODD | CMSPAR},
      {{0, 11, 3, 0, 0}, B115200, CS5 | PARENB},
      {{0, 0, 4, 1, 1}, B110, CS6 | CSTOPB},
  };
  for (const Case& c : cases) {
    const std::optional<SerialFormat> format = SerialFormatOf(c.settings);
    ASSERT_TRUE(format) << c.settings.baud;
    EXPECT_EQ(format->speed, c.speed) << c.settings.baud;
    EXPECT_EQ(format->controlFlags, c.flags) << c.settings.parity;
  }
  // Each of these is one past the highest index accepted in one field: 11 for baud, 4 for parity,
  // 3 for data bits and 1 for stop bits.
  EXPECT_FALSE(SerialFormatOf({0, 12, 4, 3, 0}));
  EXPECT_FALSE(SerialFormatOf({0, 2, 5, 3, 0}));
  EXPECT_FALSE(SerialFormatOf({0, 2, 4, 4, 0}));
  EXPECT_FALSE(SerialFormatOf({0, 2, 4, 3, 2}));
}

// The options count speeds from 300 baud and data bits from 7, the driver from 110 baud and 5
// bits, so both move up by 2: speed 6 becomes baud 8. Port, parity and stop bits pass unchanged.
TEST(SerialLineTest, ModemOptionsBecomeDriverIndices) {
  ModemOptions modem;
  modem.Port = 2;
  modem.Speed = 6;  // 19200
  modem.Parity = 3;
  modem.DataBits = 0;  // 7
  modem.StopBits = 1;
  const LineSettings settings = LineSettingsOf(modem);
  EXPECT_EQ(settings.port, 2);
  EXPECT_EQ(settings.baud, 8);
  EXPECT_EQ(settings.parity, 3);
  EXPECT_EQ(settings.dataBits, 2);
  EXPECT_EQ(settings.stopBits, 1);
  modem.Speed = 0;
  modem.DataBits = 1;
  EXPECT_EQ(LineSettingsOf(modem).baud, 2);
  EXPECT_EQ(LineSettingsOf(modem).dataBits, 3);
}

// A pseudo terminal stands in for the serial device: the line opens its far end and the test
// plays the modem on the near end.
class PseudoTerminal {
 public:
  PseudoTerminal() {
    char name[256] = {};
    // When this fails the descriptors stay -1, the destructor closes nothing and the test skips
    // itself.
    available_ = ::openpty(&near_, &far_, name, nullptr, nullptr) == 0;
    path_ = name;
  }
  ~PseudoTerminal() {
    if (available_) {
      ::close(near_);
      ::close(far_);
    }
  }
  // The object owns two descriptors, and a copy would close them a second time.
  PseudoTerminal(const PseudoTerminal&) = delete;
  PseudoTerminal& operator=(const PseudoTerminal&) = delete;
  bool available() const { return available_; }
  const std::string& path() const { return path_; }
  int near() const { return near_; }
  // Kept open here as well, so the test can read the terminal's settings before, during and after
  // the line's use of it.
  int far() const { return far_; }

 private:
  bool available_ = false;
  int near_ = -1;
  int far_ = -1;
  std::string path_;
};

// The machine's calls, with a record of the settings and modem lines asked for: a pseudo
// terminal keeps its own frame (8 bits, no parity) and has no modem lines to show.
class RecordingLineSystem : public LineSystem {
 public:
  SysResult OpenDevice(const std::string& path, int flags) override {
    openFlags = flags;
    return real_.OpenDevice(path, flags);
  }
  SysResult Read(int fd, char* buffer, std::size_t size) override {
    return real_.Read(fd, buffer, size);
  }
  SysResult Write(int fd, const char* bytes, std::size_t size) override {
    return real_.Write(fd, bytes, size);
  }
  void CloseDescriptor(int fd) override { real_.CloseDescriptor(fd); }
  short PollNow(int fd, short events) override { return real_.PollNow(fd, events); }
  SysResult GetAttributes(int fd, termios& attributes) override {
    return real_.GetAttributes(fd, attributes);
  }
  SysResult SetAttributes(int fd, const termios& attributes) override {
    // Recorded before the call, as the line asked for them, because reading the terminal back
    // would not show the frame.
    set.push_back(attributes);
    return real_.SetAttributes(fd, attributes);
  }
  SysResult SetExclusive(int fd) override { return real_.SetExclusive(fd); }
  SysResult SetModemLines(int fd, bool up) override {
    // Builds a history such as "up down ", which shows the order of the calls as well as their
    // number.
    modemLines += up ? "up " : "down ";
    return real_.SetModemLines(fd, up);
  }
  SysResult StartConnect(const SocketAddress& address) override {
    return real_.StartConnect(address);
  }
  int PendingSocketError(int fd) override { return real_.PendingSocketError(fd); }
  std::unique_ptr<PendingLookup> LookUp(const std::string& host, int port) override {
    return real_.LookUp(host, port);
  }

  int openFlags = 0;
  std::vector<termios> set;
  std::string modemLines;

 private:
  LineSystem& real_ = RealLineSystem();
};

TEST(SerialLineTest, PseudoTerminalIsSetRawInTheOptionsFrameAndCarriesBytes) {
  PseudoTerminal pty;
  if (!pty.available()) GTEST_SKIP() << "no pseudo terminals here";
  termios before{};
  ASSERT_EQ(::tcgetattr(pty.far(), &before), 0);
  RecordingLineSystem system;
  {
    // 9600 baud, even parity, 7 data bits and 2 stop bits.
    SerialLine line(system, pty.path(), {0, 7, 3, 2, 1});
    ASSERT_EQ(line.State(), LineState::kOpen) << line.Reason();
    termios now{};
    ASSERT_EQ(::tcgetattr(pty.far(), &now), 0);
    EXPECT_EQ(cfgetospeed(&now), static_cast<speed_t>(B9600));
    EXPECT_EQ(now.c_lflag & (ICANON | ECHO), 0u);
    // O_NOCTTY keeps the device from becoming the process's controlling terminal, and O_NONBLOCK
    // keeps open and read from waiting.
    EXPECT_EQ(system.openFlags & (O_NOCTTY | O_NONBLOCK), O_NOCTTY | O_NONBLOCK);
    ASSERT_EQ(system.set.size(), 1u);
    const tcflag_t frame = system.set[0].c_cflag;
    EXPECT_EQ(frame & CSIZE, static_cast<tcflag_t>(CS7));
    EXPECT_EQ(frame & (PARENB | PARODD | CMSPAR), static_cast<tcflag_t>(PARENB));
    EXPECT_NE(frame & CSTOPB, 0u);
    // CLOCAL makes the driver ignore the carrier signal, and VMIN 0 lets a read return without any
    // bytes.
    EXPECT_NE(frame & CLOCAL, 0u);
    EXPECT_EQ(system.set[0].c_cc[VMIN], 0);
    EXPECT_EQ(system.modemLines, "up ");

    // A second open of a device in exclusive use is refused.
    SerialLine second(RealLineSystem(), pty.path(), {0, 7, 3, 2, 1});
    // Exclusive use does not bind the superuser, so the refusal is checked for other users only.
    if (::geteuid() != 0) {
      EXPECT_EQ(second.State(), LineState::kFailed);
      EXPECT_EQ(second.Reason(), "device or resource busy");
    }

    line.Send("c\r");
    std::string received;
    // The near end is read with a blocking call, so the line must have written its keys first.
    test::PumpUntil(line, received, [&] { return !line.WantsWrite(); });
    char sent[8] = {};
    EXPECT_EQ(::read(pty.near(), sent, sizeof sent), 2);
    EXPECT_EQ(std::string(sent, 2), "c\r");
    // In a terminal's usual mode the carriage return would arrive as a newline; raw mode must
    // deliver all nine bytes unchanged.
    ASSERT_EQ(::write(pty.near(), "Command\r\n", 9), 9);
    EXPECT_TRUE(test::PumpUntil(line, received, [&] { return received.size() >= 9; }));
    EXPECT_EQ(received, "Command\r\n");
    EXPECT_EQ(line.State(), LineState::kOpen);
    line.Close();
    // A repeated Close does nothing: the modem lines go down once.
    line.Close();
    EXPECT_EQ(line.State(), LineState::kClosed);
    EXPECT_EQ(system.modemLines, "up down ");
  }
  termios after{};
  ASSERT_EQ(::tcgetattr(pty.far(), &after), 0);
  // Closing must put back the settings found on opening, for whoever uses the device next.
  EXPECT_EQ(after.c_lflag, before.c_lflag);
  EXPECT_EQ(after.c_cflag, before.c_cflag);
}

}  // namespace
}  // namespace nvq
