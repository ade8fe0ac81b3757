#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <memory>
#include <string>
#include <thread>
#include <utility>

#include "gamesim/game_world.h"
#include "gamesim/host_server.h"
#include "online/cim_sequence.h"
#include "platform/clock.h"

namespace nvq::test {

// nvq-gamesim's server in a thread of the test, on an ephemeral port of 127.0.0.1, serving one
// player: it ends when that player leaves. Ending the object makes sure it does.
class SimHost {
 public:
  SimHost(GameWorld world, HostOptions host, ServerOptions server) : world_(std::move(world)) {
    if (host.cimSequence.empty()) host.cimSequence = std::string(kDefaultCimSequence);
    server.port = 0;
    server.once = true;
    server_ = std::make_unique<HostServer>(world_, host, server, RealClock());
    std::string error;
    listening_ = server_->Listen(error);
    port_ = server_->Port();
    if (listening_) thread_ = std::thread([this] { served_ = server_->Run(runError_); });
  }
  ~SimHost() { Finish(); }
  SimHost(const SimHost&) = delete;
  SimHost& operator=(const SimHost&) = delete;

  bool Listening() const { return listening_; }
  std::string Address(bool telnet = true) const {
    return std::string(telnet ? "telnet" : "tcp") + "://127.0.0.1:" + std::to_string(port_);
  }
  const GameWorld& World() const { return world_; }

  // Waits for the server to end and closes its transcript. Call once the player has left; a
  // connection that leaves at once stands in for a player that never came (and is refused,
  // harmlessly, by a server that has ended already).
  void Finish() {
    if (!thread_.joinable()) return;
    Poke();
    thread_.join();
    server_.reset();
  }

 private:
  void Poke() const {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(static_cast<std::uint16_t>(port_));
    [[maybe_unused]] const int rc =
        ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
    ::close(fd);
  }

  GameWorld world_;
  std::unique_ptr<HostServer> server_;
  bool listening_ = false;
  int port_ = 0;
  std::thread thread_;
  bool served_ = false;
  std::string runError_;
};

}  // namespace nvq::test
