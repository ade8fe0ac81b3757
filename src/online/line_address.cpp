/*
 * Turns the text of a line address into its parts and back into a full spelling. The scheme picks
 * the kind, and ParseHostPort splits and checks what follows it; text without a known scheme must
 * be an absolute path.
 */
#include "online/line_address.h"

#include <charconv>

namespace nvq {
namespace {

bool ParseHostPort(std::string_view rest, bool portRequired, LineAddress& address) {
  std::string_view host;
  std::string_view port;
  if (rest.starts_with('[')) {
    const std::size_t close = rest.find(']');
    if (close == std::string_view::npos) return false;
    host = rest.substr(1, close - 1);
    rest.remove_prefix(close + 1);
    if (!rest.empty() && !rest.starts_with(':')) return false;
    if (!rest.empty()) port = rest.substr(1);
  } else {
    // Without a colon, substr(0, npos) takes the whole text as host. A second colon means an IPv6
    // address without brackets, which is refused because its last group could be taken for a port.
    const std::size_t colon = rest.rfind(':');
    host = rest.substr(0, colon);
    if (colon != std::string_view::npos) {
      port = rest.substr(colon + 1);
      if (host.find(':') != std::string_view::npos) return false;
    }
  }
  if (host.empty() || host.find_first_of("/ \t") != std::string_view::npos) return false;
  address.host = std::string(host);
  if (port.empty()) {
    // An empty port has two causes: "host" has no colon and gets the default, while "host:" ends
    // in one and is refused.
    if (portRequired || rest.ends_with(':')) return false;
    address.port = kTelnetPort;
    return true;
  }
  int value = 0;
  const auto [end, error] = std::from_chars(port.data(), port.data() + port.size(), value);
  // from_chars stops at the first character that is no digit, so "80x" parses as 80 and only the
  // end check refuses it. A minus sign does parse, and the range check then refuses the value.
  if (error != std::errc() || end != port.data() + port.size()) return false;
  if (value < 1 || value > 65535) return false;
  address.port = value;
  return true;
}

}  // namespace

std::optional<LineAddress> ParseLineAddress(std::string_view text) {
  LineAddress address;
  if (text.starts_with("telnet://")) {
    address.kind = LineAddress::Kind::kTelnet;
    if (!ParseHostPort(text.substr(9), false, address)) return std::nullopt;
  } else if (text.starts_with("tcp://")) {
    address.kind = LineAddress::Kind::kTcp;
    if (!ParseHostPort(text.substr(6), true, address)) return std::nullopt;
  } else {
    if (!text.starts_with('/') || text.size() < 2) return std::nullopt;
    address.path = std::string(text);
  }
  return address;
}

std::string FullLineAddress(std::string_view text) {
  const std::optional<LineAddress> address = ParseLineAddress(text);
  if (!address) return std::string(text);
  if (address->kind == LineAddress::Kind::kDevice) return address->path;
  const std::string scheme = address->kind == LineAddress::Kind::kTelnet ? "telnet://" : "tcp://";
  const bool ipv6 = address->host.find(':') != std::string::npos;
  const std::string host = ipv6 ? "[" + address->host + "]" : address->host;
  return scheme + host + ":" + std::to_string(address->port);
}

}  // namespace nvq
