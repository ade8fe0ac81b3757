#pragma once

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <string>
#include <thread>

#include "loopback_server.h"

namespace nvq::test {

// How a hostile host treats the one connection it accepts.
enum class Hostility {
  kNegotiationStorm,    // IAC DO and IAC WILL for every option, again and again; never reads
  kEndlessLine,         // one line that never ends: no LF, ever
  kCrOnly,              // lines ended by a CR alone
  kOpenSubnegotiation,  // IAC SB, then bytes without the IAC SE that would end it
  kSilence,             // accepts and says nothing
  kSlowDrip,            // a prompt one byte every 20 ms
  kNeverReads,          // says hello once and never reads what it is sent
};

// A game host that attacks whoever connects, in a thread on an ephemeral port of 127.0.0.1. It
// writes whenever the peer's socket takes more and stops when the peer leaves or the object
// ends; every wait is bounded.
class HostileHost {
 public:
  explicit HostileHost(Hostility hostility) : hostility_(hostility) {
    listener_ = ListenOnLoopback(port_);
    thread_ = std::thread([this] { Serve(); });
  }
  ~HostileHost() {
    stop_ = true;
    thread_.join();
    ::close(listener_);
  }
  HostileHost(const HostileHost&) = delete;
  HostileHost& operator=(const HostileHost&) = delete;

  std::string Address() const { return "telnet://127.0.0.1:" + std::to_string(port_); }
  int Port() const { return port_; }
  // How many bytes it has sent.
  std::size_t Sent() const { return sent_; }

 private:
  static constexpr auto kLongest = std::chrono::seconds(30);

  std::string Chunk() const {
    std::string chunk;
    switch (hostility_) {
      case Hostility::kNegotiationStorm:
        for (int option = 0; option < 256; ++option) {
          chunk += {'\xFF', '\xFD', static_cast<char>(option)};
          chunk += {'\xFF', '\xFB', static_cast<char>(option)};
        }
        return chunk;
      case Hostility::kEndlessLine:
        return std::string(4096, 'x');
      case Hostility::kCrOnly:
        for (int i = 0; i < 512; ++i) chunk += "Sector 7\r";
        return chunk;
      case Hostility::kOpenSubnegotiation:
        return std::string(4096, 'y');
      default:
        return {};
    }
  }

  void Serve() {
    const auto until = std::chrono::steady_clock::now() + kLongest;
    int peer = -1;
    while (peer < 0 && !stop_ && std::chrono::steady_clock::now() < until) {
      pollfd entry{listener_, POLLIN, 0};
      if (::poll(&entry, 1, 20) == 1) peer = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
    }
    if (peer < 0) return;
    ::fcntl(peer, F_SETFL, ::fcntl(peer, F_GETFL) | O_NONBLOCK);
    std::string pending;
    if (hostility_ == Hostility::kOpenSubnegotiation) pending = "\xFF\xFA\x18";
    if (hostility_ == Hostility::kNeverReads) pending = "Command [TL=00:00:00]:[1] (?=Help)? ";
    const std::string chunk = Chunk();
    const std::string drip = "Computer command [TL=00:00:00]:[1] (?=Help)? ";
    std::size_t dripped = 0;
    while (!stop_ && std::chrono::steady_clock::now() < until) {
      if (pending.empty() && !chunk.empty()) pending = chunk;
      if (pending.empty() && hostility_ == Hostility::kSlowDrip) {
        pending = drip.substr(dripped++ % drip.size(), 1);
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
      }
      // It never reads; it only notices that the peer has gone.
      pollfd entry{peer, static_cast<short>(pending.empty() ? 0 : POLLOUT), 0};
      if (::poll(&entry, 1, 20) < 0) break;
      if ((entry.revents & (POLLHUP | POLLERR)) != 0) break;
      if ((entry.revents & POLLOUT) == 0) continue;
      const ssize_t n = ::send(peer, pending.data(), pending.size(), MSG_NOSIGNAL);
      if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK) break;
      if (n > 0) {
        sent_ += static_cast<std::size_t>(n);
        pending.erase(0, static_cast<std::size_t>(n));
      }
    }
    ::close(peer);
  }

  Hostility hostility_;
  int listener_ = -1;
  int port_ = 0;
  std::atomic<bool> stop_{false};
  std::atomic<std::size_t> sent_{0};
  std::thread thread_;
};

}  // namespace nvq::test
