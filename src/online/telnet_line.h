#pragma once

#include "online/tcp_line.h"
#include "online/telnet_codec.h"

namespace nvq {

// A game host behind a telnet server: a TcpLine whose bytes pass through the telnet protocol,
// so only data bytes reach the caller and the host's negotiation is answered on the line.
class TelnetLine : public TcpLine {
 public:
  TelnetLine(LineSystem& system, std::string name, const std::string& host, int port);

  // See TelnetCodec::OnHostOption.
  void OnHostOption(std::function<void(int option, bool enabled)> changed) {
    codec_.OnHostOption(std::move(changed));
  }

 protected:
  void Decode(std::string_view raw, std::string& received) override;
  void Encode(std::string_view bytes, std::string& out) override { codec_.Send(bytes, out); }
  void EndEncoding(std::string& out) override { codec_.EndSend(out); }

 private:
  TelnetCodec codec_;
  std::string replies_;
};

}  // namespace nvq
