#pragma once

#include <termios.h>

#include <optional>
#include <string>

#include "online/stream_line.h"

namespace nvq {

// The termios form of the Modem options, or empty for a setting the system cannot do.
struct SerialFormat {
  speed_t speed = B2400;
  tcflag_t controlFlags = 0;  // parity, data bits and stop bits of c_cflag
};
std::optional<SerialFormat> SerialFormatOf(const LineSettings& settings);

// A modem or null-modem cable on a serial device: opened without becoming the controlling
// terminal, for this program's use alone, raw, in the speed and frame of the Modem options,
// with DTR and RTS up while it is open; closing drops them and gives the device back its
// earlier settings.
class SerialLine : public StreamLine {
 public:
  SerialLine(LineSystem& system, const std::string& path, const LineSettings& settings);
  ~SerialLine() override;

 protected:
  void BeforeClose() override;
  bool ZeroReadIsEnd() const override { return false; }

 private:
  termios saved_{};
  bool restore_ = false;
};

}  // namespace nvq
