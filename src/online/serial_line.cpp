#include "online/serial_line.h"

#include <fcntl.h>

#include <array>

namespace nvq {
namespace {

// By the driver's baud index: 110, 150, 300, ... 115200 bit/s.
constexpr std::array<speed_t, 12> kSpeeds = {B110,  B150,  B300,   B600,   B1200,  B2400,
                                             B4800, B9600, B19200, B38400, B57600, B115200};
// By the parity index: Space, Odd, Mark, Even, None. CMSPAR turns odd parity into a parity bit
// that is always 1 (mark) and even parity into one that is always 0 (space).
constexpr std::array<tcflag_t, 5> kParity = {PARENB | CMSPAR, PARENB | PARODD,
                                             PARENB | PARODD | CMSPAR, PARENB, 0};
constexpr std::array<tcflag_t, 4> kDataBits = {CS5, CS6, CS7, CS8};

template <typename Table>
bool InTable(const Table& table, int index) {
  return index >= 0 && static_cast<std::size_t>(index) < table.size();
}

}  // namespace

std::optional<SerialFormat> SerialFormatOf(const LineSettings& settings) {
  if (!InTable(kSpeeds, settings.baud) || !InTable(kParity, settings.parity) ||
      !InTable(kDataBits, settings.dataBits) || settings.stopBits < 0 || settings.stopBits > 1) {
    return std::nullopt;
  }
  SerialFormat format;
  format.speed = kSpeeds[static_cast<std::size_t>(settings.baud)];
  format.controlFlags = kParity[static_cast<std::size_t>(settings.parity)] |
                        kDataBits[static_cast<std::size_t>(settings.dataBits)] |
                        (settings.stopBits == 1 ? CSTOPB : 0);
  return format;
}

SerialLine::SerialLine(LineSystem& system, const std::string& path, const LineSettings& settings)
    : StreamLine(system, path) {
  const std::optional<SerialFormat> format = SerialFormatOf(settings);
  if (!format) {
    Fail("the Modem options hold a setting the device cannot take");
    return;
  }
  const SysResult opened = system.OpenDevice(path, O_RDWR | O_NOCTTY | O_NONBLOCK);
  if (!opened.ok()) {
    Fail(OpenFailureText(opened.error));
    return;
  }
  const int fd = static_cast<int>(opened.value);
  SetDescriptor(fd);
  SysResult step = system.SetExclusive(fd);
  if (step.ok()) step = system.GetAttributes(fd, saved_);
  termios attributes = saved_;
  if (step.ok()) {
    cfmakeraw(&attributes);
    attributes.c_cflag &= ~(CSIZE | PARENB | PARODD | CMSPAR | CSTOPB | CRTSCTS);
    attributes.c_cflag |= format->controlFlags | CREAD | CLOCAL | HUPCL;
    attributes.c_cc[VMIN] = 0;
    attributes.c_cc[VTIME] = 0;
    cfsetispeed(&attributes, format->speed);
    cfsetospeed(&attributes, format->speed);
    step = system.SetAttributes(fd, attributes);
  }
  if (!step.ok()) {
    Fail(OpenFailureText(step.error));
    return;
  }
  restore_ = true;
  // A pseudo terminal or an adapter without modem lines refuses this; the line works anyway.
  system.SetModemLines(fd, true);
  Opened(fd);
}

SerialLine::~SerialLine() {
  Close();
}

void SerialLine::BeforeClose() {
  System().SetModemLines(fd(), false);
  if (restore_) System().SetAttributes(fd(), saved_);
  restore_ = false;
}

}  // namespace nvq
