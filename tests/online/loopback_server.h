#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <string>

#include "online/game_line.h"

namespace nvq::test {

// A socket listening on 127.0.0.1 at an ephemeral port; the port it got goes to `port`.
inline int ListenOnLoopback(int& port) {
  const int listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address);
  ::listen(listener, 4);
  socklen_t size = sizeof address;
  ::getsockname(listener, reinterpret_cast<sockaddr*>(&address), &size);
  port = ntohs(address.sin_port);
  return listener;
}

// A listening socket on 127.0.0.1 at an ephemeral port, for one peer at a time.
class LoopbackServer {
 public:
  LoopbackServer() { listener_ = ListenOnLoopback(port_); }
  ~LoopbackServer() {
    ClosePeer();
    if (listener_ >= 0) ::close(listener_);
  }
  LoopbackServer(const LoopbackServer&) = delete;
  LoopbackServer& operator=(const LoopbackServer&) = delete;

  int port() const { return port_; }
  // Stops listening, so that a connect to port() is refused.
  void StopListening() {
    ::close(listener_);
    listener_ = -1;
  }
  bool Accept() {
    pollfd entry{listener_, POLLIN, 0};
    if (::poll(&entry, 1, kWaitMs) != 1) return false;
    peer_ = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
    return peer_ >= 0;
  }
  void Write(const std::string& bytes) {
    [[maybe_unused]] const ssize_t n = ::send(peer_, bytes.data(), bytes.size(), MSG_NOSIGNAL);
  }
  // What the peer has sent within a bounded wait until at least count bytes are there.
  std::string Read(std::size_t count) {
    std::string bytes;
    while (bytes.size() < count) {
      pollfd entry{peer_, POLLIN, 0};
      if (::poll(&entry, 1, kWaitMs) != 1) break;
      char buffer[4096];
      const ssize_t n = ::recv(peer_, buffer, sizeof buffer, 0);
      if (n <= 0) break;
      bytes.append(buffer, static_cast<std::size_t>(n));
    }
    return bytes;
  }
  void ClosePeer() {
    if (peer_ >= 0) ::close(peer_);
    peer_ = -1;
  }

  static constexpr int kWaitMs = 5000;

 private:
  int listener_ = -1;
  int peer_ = -1;
  int port_ = 0;
};

// Pumps line until done() holds or a bounded wait on its descriptor runs out; false then.
template <typename Done>
bool PumpUntil(GameLine& line, std::string& received, Done done) {
  for (int round = 0; round < 200 && !done(); ++round) {
    line.Pump(received, 4096);
    if (done()) return true;
    if (line.State() == LineState::kFailed || line.State() == LineState::kClosed) return done();
    const int fd = line.Descriptor();
    if (fd < 0) return done();
    pollfd entry{fd, static_cast<short>(POLLIN | (line.WantsWrite() ? POLLOUT : 0)), 0};
    ::poll(&entry, 1, 50);
  }
  return done();
}

}  // namespace nvq::test
