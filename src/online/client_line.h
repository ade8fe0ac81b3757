#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "online/stream_line.h"
#include "online/telnet_endpoint.h"

namespace nvq {

// The player's own telnet client, connected to the proxy: the server side of the telnet
// protocol over an accepted socket. What the host says about its ECHO and SGA is offered to the
// client, so that it sends each key as typed and leaves the echo to the game; asked about
// anything else it is refused (window size and terminal type are the proxy's to answer towards
// the host). Only data bytes reach the caller.
class ClientLine : public StreamLine {
 public:
  ClientLine(LineSystem& system, int fd, std::string name);
  ~ClientLine() override;

  static constexpr int kEcho = 1;
  static constexpr int kSuppressGoAhead = 3;
  // Offers (or withdraws) option kEcho or kSuppressGoAhead on the proxy's side.
  void Offer(int option, bool enabled);

 protected:
  void Decode(std::string_view raw, std::string& received) override;
  void Encode(std::string_view bytes, std::string& out) override;

 private:
  TelnetEndpoint endpoint_{TelnetRole::kProxyServer};
  std::string replies_;
};

}  // namespace nvq
