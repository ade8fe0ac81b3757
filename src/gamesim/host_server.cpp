/*
 * Serves players over loopback TCP from a single thread built around poll. Bytes read from a
 * player are decoded, held in a queue until the simulated delay has passed, given to that player's
 * game, and the printed answer is collected in a buffer that is sent whole or in timed pieces.
 * Listen must succeed before Run. The players share the world and one transcript, while game,
 * telnet state and buffers belong to each connection. A finished connection is only marked during
 * a round and removed at its end.
 */
#include "gamesim/host_server.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <libtelnet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstring>
#include <deque>
#include <fstream>
#include <optional>

#include "online/telnet_endpoint.h"

namespace nvq {
// At 48 bytes every 4 ms, an answer of 480 bytes leaves in ten pieces spread over at least 36 ms.
void StyleAsCurrentServer(HostOptions& host, ServerOptions& server) {
  constexpr std::size_t kPieceBytes = 48;
  constexpr int kPieceGapMs = 4;
  host.style = HostStyle::kCurrent;
  server.pieceBytes = kPieceBytes;
  server.pieceGapMs = kPieceGapMs;
}

struct HostServer::Transcript {
  std::ofstream file;
};

// Owns the socket and closes it when destroyed, so a copy would close it twice. Input moves from
// keys to arrivals to host, and output from host to wire.
struct HostServer::Player {
  struct Arrival {
    std::chrono::steady_clock::time_point due;
    std::string keys;
  };
  Player(int descriptor, const GameWorld& world, const HostOptions& options)
      : fd(descriptor), host(world, options) {}
  ~Player() { ::close(fd); }
  Player(const Player&) = delete;
  Player& operator=(const Player&) = delete;

  // The host's side of telnet: it echoes and suppresses go-ahead itself, and asks for the
  // player's window size and terminal type (which it only takes note of).
  void StartTelnet() {
    // The callback keeps this, so a Player must stay at one address; the server holds it through a
    // unique_ptr, which lets the vector grow without moving it.
    telnet.emplace(TelnetRole::kGameHost,
                   [this](const telnet_event_t& event, std::string& replies) {
                     // The terminal type may be asked for only after the player has agreed to the
                     // option.
                     if (event.type == TELNET_EV_WILL && event.neg.telopt == TELNET_TELOPT_TTYPE) {
                       telnet->AskTerminalType(replies);
                     }
                   });
    // The offers enter wire before the game has printed anything, so they reach the player ahead
    // of the greeting.
    telnet->Negotiate(TELNET_WILL, TELNET_TELOPT_ECHO, wire);
    telnet->Negotiate(TELNET_WILL, TELNET_TELOPT_SGA, wire);
    telnet->Negotiate(TELNET_DO, TELNET_TELOPT_NAWS, wire);
    telnet->Negotiate(TELNET_DO, TELNET_TELOPT_TTYPE, wire);
  }

  int fd;
  GameHost host;
  std::optional<TelnetEndpoint> telnet;  // none for plain TCP
  std::string keys;                      // data bytes decoded from the last read
  std::string wire;                      // bytes for the socket
  std::deque<Arrival> arrivals;
  std::chrono::steady_clock::time_point nextPiece{};  // when the next piece of wire may go
  bool gone = false;
};

HostServer::HostServer(const GameWorld& world, HostOptions host, ServerOptions server, Clock& clock)
    : world_(world), hostOptions_(std::move(host)), options_(std::move(server)), clock_(clock) {}

// Player and Transcript are complete types only in this file, so the destructor that deletes them
// has to stay here.
HostServer::~HostServer() {
  players_.clear();
  if (listener_ >= 0) ::close(listener_);
}

bool HostServer::Listen(std::string& error) {
  listener_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
  if (listener_ < 0) {
    error = std::strerror(errno);
    return false;
  }
  // Lets a restarted server bind its port while connections of the previous run are still in
  // TIME_WAIT.
  const int yes = 1;
  ::setsockopt(listener_, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  address.sin_port = htons(static_cast<std::uint16_t>(options_.port));
  if (::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
      ::listen(listener_, 8) != 0) {
    error = "127.0.0.1:" + std::to_string(options_.port) + ": " + std::strerror(errno);
    return false;
  }
  // With port 0 the system has picked the number during bind, so it is read back from the socket.
  socklen_t size = sizeof address;
  ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &size);
  port_ = ntohs(address.sin_port);
  // Opening truncates the file, so it waits until the port is won: a failed bind leaves an earlier
  // transcript untouched.
  if (!options_.transcriptPath.empty()) {
    transcript_ = std::make_unique<Transcript>();
    transcript_->file.open(options_.transcriptPath, std::ios::binary | std::ios::trunc);
    if (!transcript_->file) {
      error = options_.transcriptPath + ": cannot be written";
      return false;
    }
  }
  return true;
}

void HostServer::Transcribe(const std::string& bytes) {
  if (transcript_ == nullptr || bytes.empty()) return;
  transcript_->file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  // Flushing each time keeps the file current for a reader and brings a write error into the
  // stream state, which Run tests after each round.
  transcript_->file.flush();
}

void HostServer::Accept() {
  const int fd = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
  if (fd < 0) return;
  auto player = std::make_unique<Player>(fd, world_, hostOptions_);
  if (options_.telnet) {
    player->StartTelnet();
    // Without its telnet state the player cannot be served; the connection is closed.
    if (!player->telnet->Error().empty()) return;
  }
  // Commands are added before Start so that they exist when the first prompt appears.
  if (configure_) configure_(player->host);
  player->host.Start();
  // No keys have arrived yet; this call only moves the greeting into wire, and the next round of
  // Run sends it.
  Answer(*player);
  players_.push_back(std::move(player));
}

// Reads once per round, at most 4096 bytes; poll reports the socket again if more is waiting. A
// result of 0 means the player has closed the connection.
void HostServer::ReadFrom(Player& player) {
  char buffer[4096];
  const ssize_t n = ::recv(player.fd, buffer, sizeof buffer, 0);
  if (n < 0 && (errno == EAGAIN || errno == EINTR)) return;
  if (n <= 0) {
    player.gone = true;
    return;
  }
  player.keys.clear();
  // Telnet replies go straight into wire; only the data bytes in keys wait out the latency.
  if (player.telnet) {
    player.telnet->Receive(std::string_view(buffer, static_cast<std::size_t>(n)), player.keys,
                           player.wire);
    // Nothing after a fault, nor from a compressed stream that was never agreed.
    if (!player.telnet->Error().empty()) player.gone = true;
  } else {
    player.keys.assign(buffer, static_cast<std::size_t>(n));
  }
  // Each batch gets its own due time: with 200 ms, keys read at 0 and 50 ms are due at 200 and 250
  // ms, not one delay after the other.
  if (!player.keys.empty()) {
    player.arrivals.push_back(
        {clock_.Now() + std::chrono::milliseconds(options_.latencyMs), player.keys});
  }
}

// Hands the keys whose time has come to the game and queues what it prints.
void HostServer::Answer(Player& player) {
  const auto now = clock_.Now();
  // Whatever has arrived by now is one input buffer: a host that flushes at its prompt drops
  // the rest of it.
  std::string arrived;
  while (!player.arrivals.empty() && player.arrivals.front().due <= now) {
    arrived += player.arrivals.front().keys;
    player.arrivals.pop_front();
  }
  if (!arrived.empty()) player.host.Receive(arrived);
  const std::string printed = player.host.TakeOutput();
  // Taken before telnet encoding, so the transcript holds the game's bytes without escapes or
  // negotiation.
  Transcribe(printed);
  if (player.telnet) {
    TelnetEndpoint::SendData(printed, player.wire);
  } else {
    player.wire += printed;
  }
}

// Sends until wire is empty, the socket is full or the next piece is not yet due. A short send
// removes just the bytes that were taken, and the rest keeps its order.
void HostServer::Flush(Player& player) {
  const bool paced = options_.pieceBytes > 0;
  while (!player.wire.empty()) {
    const auto now = clock_.Now();
    if (paced && now < player.nextPiece) return;
    const std::size_t size =
        paced ? std::min(player.wire.size(), options_.pieceBytes) : player.wire.size();
    // MSG_NOSIGNAL turns a write to a closed connection into an error instead of a SIGPIPE that
    // would end the process.
    const ssize_t n = ::send(player.fd, player.wire.data(), size, MSG_NOSIGNAL);
    if (paced && n > 0) player.nextPiece = now + std::chrono::milliseconds(options_.pieceGapMs);
    if (n < 0 && (errno == EAGAIN || errno == EINTR)) return;
    if (n < 0) {
      player.gone = true;
      return;
    }
    player.wire.erase(0, static_cast<std::size_t>(n));
  }
  // Reached only with wire empty, so a game that has ended still delivers its last text before the
  // connection closes.
  if (player.host.Ended()) player.gone = true;
}

bool HostServer::Run(std::string& error) {
  while (!(options_.once && anyoneLeft_)) {
    // Entry 0 is the listener and entry i + 1 belongs to players_[i]; players_ must not lose an
    // element until the entries have been used.
    std::vector<pollfd> waits{{listener_, POLLIN, 0}};
    int timeoutMs = -1;
    const auto now = clock_.Now();
    const auto soonest = [&timeoutMs](int ms) {
      timeoutMs = timeoutMs < 0 ? ms : std::min(timeoutMs, ms);
    };
    for (const auto& player : players_) {
      // A piece not yet due is waited for by time, not by the socket's room.
      const bool pieceDue = options_.pieceBytes == 0 || player->nextPiece <= now;
      const bool send = !player->wire.empty() && pieceDue;
      waits.push_back({player->fd, static_cast<short>(POLLIN | (send ? POLLOUT : 0)), 0});
      if (!player->wire.empty() && !pieceDue) {
        // Rounded up, because a wait of 3.2 ms cut to 3 would wake the loop before the piece is
        // due.
        const auto wait = std::chrono::ceil<std::chrono::milliseconds>(player->nextPiece - now);
        soonest(static_cast<int>(std::max<long>(0, wait.count())));
      }
      if (!player->arrivals.empty()) {
        const auto wait =
            std::chrono::ceil<std::chrono::milliseconds>(player->arrivals.front().due - now);
        const int ms = static_cast<int>(std::max<long>(0, wait.count()));
        timeoutMs = timeoutMs < 0 ? ms : std::min(timeoutMs, ms);
      }
    }
    // An interrupted poll goes on as a round with no socket ready, since revents were set to 0
    // above.
    if (::poll(waits.data(), waits.size(), timeoutMs) < 0 && errno != EINTR) {
      error = std::strerror(errno);
      return false;
    }
    if ((waits[0].revents & POLLIN) != 0) Accept();
    // Bounded by waits, not players_: a player accepted just now sits at the end of players_ and
    // has no entry yet.
    for (std::size_t i = 0; i + 1 < waits.size(); ++i) {
      Player& player = *players_[i];
      if ((waits[i + 1].revents & (POLLIN | POLLHUP | POLLERR)) != 0) ReadFrom(player);
      // Called whether or not the socket was ready, because keys and pieces also fall due by time
      // alone.
      Answer(player);
      Flush(player);
    }
    for (auto it = players_.begin(); it != players_.end();) {
      if ((*it)->gone) {
        it = players_.erase(it);
        anyoneLeft_ = true;
      } else {
        ++it;
      }
    }
    if (transcript_ != nullptr && !transcript_->file) {
      error = options_.transcriptPath + ": write failed";
      return false;
    }
  }
  return true;
}

}  // namespace nvq
