#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "online/telnet_endpoint.h"

namespace nvq {

// The client side of the telnet protocol over libtelnet, without any I/O: bytes from the host
// go in, data bytes and the protocol replies come out. It accepts the host's ECHO and SGA,
// offers SGA itself, answers a window size request with 80x25 and a terminal type request with
// "ANSI", and refuses every other option.
class TelnetCodec {
 public:
  static constexpr int kWindowColumns = 80;
  static constexpr int kWindowRows = 25;
  static constexpr const char* kTerminalType = "ANSI";
  static constexpr const char* kCompressionError = TelnetEndpoint::kCompressionError;
  static constexpr const char* kNoStateError = TelnetEndpoint::kNoStateError;

  TelnetCodec();
  ~TelnetCodec();
  TelnetCodec(const TelnetCodec&) = delete;
  TelnetCodec& operator=(const TelnetCodec&) = delete;

  // Appends the data bytes of raw to data and what must go back to the host to replies. A
  // CR NUL from the host (a bare carriage return) gives the CR alone.
  void Receive(std::string_view raw, std::string& data, std::string& replies) {
    endpoint_.Receive(raw, data, replies);
  }
  // Appends data bytes for the host to out: 0xFF doubled, and a CR that no LF follows sent as
  // CR NUL. Whether an LF follows a CR at the end of data is only known from the next call, or
  // from EndSend, which the line calls before it writes out what was sent.
  void Send(std::string_view data, std::string& out) { endpoint_.SendText(data, out); }
  void EndSend(std::string& out) { endpoint_.EndText(out); }
  // Called when the host turns its ECHO (option 1) or SGA (option 3) on or off, once agreed; a
  // proxy passes it on to the player's client.
  void OnHostOption(std::function<void(int option, bool enabled)> changed) {
    hostOption_ = std::move(changed);
  }
  // Set when the host broke the protocol; the connection is then of no further use, and no
  // byte received after the fault is passed on.
  const std::string& Error() const { return endpoint_.Error(); }

 private:
  void Negotiated(const ::telnet_event_t& event, std::string& replies);

  std::function<void(int option, bool enabled)> hostOption_;
  TelnetEndpoint endpoint_;
};

}  // namespace nvq
