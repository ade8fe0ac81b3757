#include "online/client_line.h"

#include <libtelnet.h>

namespace nvq {
namespace {
constexpr const char* kProtocolError = "Telnet protocol error: ";
}  // namespace

ClientLine::ClientLine(LineSystem& system, int fd, std::string name)
    : StreamLine(system, std::move(name)) {
  Opened(fd);
  if (!endpoint_.Error().empty()) Lost(kProtocolError + endpoint_.Error());
}

ClientLine::~ClientLine() = default;

void ClientLine::Offer(int option, bool enabled) {
  replies_.clear();
  endpoint_.Negotiate(enabled ? TELNET_WILL : TELNET_WONT, static_cast<unsigned char>(option),
                      replies_);
  QueueRaw(replies_);
}

void ClientLine::Decode(std::string_view raw, std::string& received) {
  // Enter comes as CR NUL or CR LF; the host gets CR LF as CR LF and a CR alone.
  replies_.clear();
  endpoint_.Receive(raw, received, replies_);
  QueueRaw(replies_);
  // Ended here, after libtelnet has returned.
  if (!endpoint_.Error().empty()) Lost(kProtocolError + endpoint_.Error());
}

void ClientLine::Encode(std::string_view bytes, std::string& out) {
  TelnetEndpoint::SendData(bytes, out);
}

}  // namespace nvq
