#include "online/telnet_line.h"

namespace nvq {
namespace {
constexpr const char* kProtocolError = "Telnet protocol error: ";
}  // namespace

TelnetLine::TelnetLine(LineSystem& system, std::string name, const std::string& host, int port)
    : TcpLine(system, std::move(name), host, port) {
  // Without its telnet state the line cannot be used: it fails before it is ever read.
  if (!codec_.Error().empty()) {
    Close();
    Fail(kProtocolError + codec_.Error());
  }
}

void TelnetLine::Decode(std::string_view raw, std::string& received) {
  replies_.clear();
  codec_.Receive(raw, received, replies_);
  QueueRaw(replies_);
  if (!codec_.Error().empty()) Lost(kProtocolError + codec_.Error());
}

}  // namespace nvq
