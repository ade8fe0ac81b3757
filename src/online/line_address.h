#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace nvq {

// What a COM port stands for: a serial device path, "telnet://host:port" or "tcp://host:port".
// A host may be a name, an IPv4 address or an IPv6 address in brackets ("[::1]"); a telnet
// address without a port means port 23.
struct LineAddress {
  enum class Kind { kDevice, kTelnet, kTcp };
  Kind kind = Kind::kDevice;
  std::string path;  // kDevice
  std::string host;  // kTelnet, kTcp
  int port = 0;
};

inline constexpr int kTelnetPort = 23;

// Empty for text that is none of the three forms (a relative path, a port outside 1..65535).
std::optional<LineAddress> ParseLineAddress(std::string_view text);

// The address written out in full, as the user would write it with every part named:
// "telnet://127.0.0.1:23" for "telnet://127.0.0.1"; text that is no address stays as it is.
std::string FullLineAddress(std::string_view text);

}  // namespace nvq
