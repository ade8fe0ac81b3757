/*
 * Maps a COM port number to its configured address and builds the kind of line that address names.
 * Each way through Open and OpenAddress returns a line object: a bad port or address gives a
 * FailedLine that carries the reason, so callers learn of the failure through State and Reason and
 * need no null check.
 */
#include "online/configured_line_opener.h"

#include <algorithm>

#include "online/line_address.h"
#include "online/serial_line.h"
#include "online/telnet_line.h"
#include "settings/options.h"

namespace nvq {
namespace {

// The line of an address that could not be used at all.
class FailedLine : public GameLine {
 public:
  FailedLine(std::string name, std::string reason)
      : name_(std::move(name)), reason_(std::move(reason)) {}
  LineState State() const override { return LineState::kFailed; }
  const std::string& Reason() const override { return reason_; }
  const std::string& Name() const override { return name_; }
  // There is no descriptor to wait on; together with WantsWrite being false and the empty
  // operations, this lets the line be handled like any other.
  int Descriptor() const override { return -1; }
  bool WantsWrite() const override { return false; }
  void Pump(std::string& /*received*/, std::size_t /*maxBytes*/) override {}
  void Send(std::string_view /*bytes*/) override {}
  void Close() override {}

 private:
  std::string name_;
  std::string reason_;
};

}  // namespace

// Converts the option indices to driver indices and holds each one at its upper limit, so a value
// too large for its table becomes the last entry.
LineSettings LineSettingsOf(const ModemOptions& modem) {
  LineSettings settings;
  settings.port = std::min<int>(modem.Port, kComPorts - 1);
  // The options start at the driver's index 2: Speed 0 becomes 2, Speed 6 becomes 8, and a Speed
  // of 9 is held at 8 too.
  settings.baud = 2 + std::min<int>(modem.Speed, 6);
  settings.parity = std::min<int>(modem.Parity, 4);
  settings.dataBits = 2 + std::min<int>(modem.DataBits, 1);
  settings.stopBits = std::min<int>(modem.StopBits, 1);
  return settings;
}

std::unique_ptr<GameLine> ConfiguredLineOpener::OpenAddress(LineSystem& system,
                                                            const std::string& address,
                                                            const LineSettings& settings) {
  const std::optional<LineAddress> parsed = ParseLineAddress(address);
  if (!parsed) {
    return std::make_unique<FailedLine>(address,
                                        "not a device path, telnet://host:port or tcp://host:port");
  }
  switch (parsed->kind) {
    case LineAddress::Kind::kDevice:
      // Only the serial line gets the settings; for the network kinds, host and port come from the
      // address alone.
      return std::make_unique<SerialLine>(system, parsed->path, settings);
    case LineAddress::Kind::kTelnet:
      return std::make_unique<TelnetLine>(system, address, parsed->host, parsed->port);
    case LineAddress::Kind::kTcp:
      return std::make_unique<TcpLine>(system, address, parsed->host, parsed->port);
  }
  return std::make_unique<FailedLine>(address, "unknown kind of line");
}

std::unique_ptr<GameLine> ConfiguredLineOpener::Open(const LineSettings& settings) {
  // Checked before the port is used as an array index. Ports count from 0 while names count from
  // 1, so port 4 is refused as "COM 5".
  if (settings.port < 0 || static_cast<std::size_t>(settings.port) >= kComPorts) {
    return std::make_unique<FailedLine>("COM " + std::to_string(settings.port + 1), "no such port");
  }
  return OpenAddress(system_, addresses_[static_cast<std::size_t>(settings.port)], settings);
}

}  // namespace nvq
