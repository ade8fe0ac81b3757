#pragma once

#include <functional>
#include <memory>
#include <string>

#include "gamesim/game_host.h"
#include "gamesim/game_world.h"
#include "platform/clock.h"

namespace nvq {

struct ServerOptions {
  int port = 0;        // 0: a free port chosen by the system
  bool telnet = true;  // false: plain TCP
  // The round trip: what a player sends reaches the host this long after it was sent, and the
  // host answers at once, so every reply arrives latencyMs after its keys. Keys sent ahead are
  // under way together (a delay line), as on a network.
  int latencyMs = 0;
  // Output in pieces of at most pieceBytes, pieceGapMs apart, as a server that writes its
  // output as it goes; 0: at once.
  std::size_t pieceBytes = 0;
  int pieceGapMs = 0;
  std::string transcriptPath;  // every data byte sent to a player; empty: none
  bool once = false;           // end when the first player leaves
};

// The host and its server as the game's current server: its look (HostStyle::kCurrent) and
// its output written a little at a time, a few milliseconds apart.
void StyleAsCurrentServer(HostOptions& host, ServerOptions& server);

// Serves the simulated game on 127.0.0.1 to any number of players at once, each with a
// GameHost of their own over the same world.
class HostServer {
 public:
  HostServer(const GameWorld& world, HostOptions host, ServerOptions server, Clock& clock);
  ~HostServer();
  HostServer(const HostServer&) = delete;
  HostServer& operator=(const HostServer&) = delete;

  // Called with every new player's GameHost before its greeting, to add commands to it.
  void OnNewPlayer(std::function<void(GameHost&)> configure) { configure_ = std::move(configure); }
  // Binds and listens; false with error set when that fails.
  bool Listen(std::string& error);
  int Port() const { return port_; }
  // Serves until the server is stopped (with once, until the first player has left); false
  // with error set when the transcript cannot be written or the system fails.
  bool Run(std::string& error);

 private:
  struct Player;
  void Accept();
  void ReadFrom(Player& player);
  void Answer(Player& player);
  void Flush(Player& player);
  void Transcribe(const std::string& bytes);

  const GameWorld& world_;
  HostOptions hostOptions_;
  ServerOptions options_;
  Clock& clock_;
  int listener_ = -1;
  int port_ = 0;
  std::vector<std::unique_ptr<Player>> players_;
  struct Transcript;
  std::unique_ptr<Transcript> transcript_;
  bool anyoneLeft_ = false;
  std::function<void(GameHost&)> configure_;
};

}  // namespace nvq
