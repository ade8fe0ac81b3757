#pragma once

#include <array>
#include <memory>
#include <string>

#include "online/game_line.h"
#include "platform/line_system.h"

namespace nvq {

struct ModemOptions;

inline constexpr std::size_t kComPorts = 4;

// The Modem options as the driver's table indices: speeds "300".."19200" are baud indices
// 2..8, data bits "7" and "8" word lengths 2 and 3; port, parity and stop bits are the same.
LineSettings LineSettingsOf(const ModemOptions& modem);

// Opens the line that "COM 1".."COM 4" stands for in nvq.toml's [lines]: a serial device, a
// telnet host or a plain TCP host.
class ConfiguredLineOpener : public LineOpener {
 public:
  ConfiguredLineOpener(LineSystem& system, std::array<std::string, kComPorts> addresses)
      : system_(system), addresses_(std::move(addresses)) {}

  std::unique_ptr<GameLine> Open(const LineSettings& settings) override;

  // A line that what addresses names (one [lines] value or a --line argument) stands for.
  static std::unique_ptr<GameLine> OpenAddress(LineSystem& system, const std::string& address,
                                               const LineSettings& settings);

 private:
  LineSystem& system_;
  std::array<std::string, kComPorts> addresses_;
};

}  // namespace nvq
