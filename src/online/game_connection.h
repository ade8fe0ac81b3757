#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "online/game_line.h"
#include "online/history_ring.h"
#include "online/line_drain.h"
#include "online/read_turn.h"

namespace nvq {

// What a connection has learned about the game beyond one job: the ship computer's prompt,
// once reached, stays reached for as long as the connection lives and only the jobs type on it
// (a player's keys through the proxy may leave it). A new connection starts without it.
struct OnlineProgramState {
  bool ComputerReady = false;
};

// One connection to the game, from the moment it is opened until it is closed: the line (a
// serial device, a telnet or TCP host, with its protocol state), the receive ring that the
// online sessions read, what the game knows (OnlineProgramState) and the line still being
// received. It outlives the jobs and dialogs that use it; a session holds it by this identity,
// so a job never reads a connection other than the one it began on.
class GameConnection {
 public:
  static constexpr std::size_t kRingCells = 2049;
  // The longest unfinished line kept; the rest of it is still received (and logged).
  static constexpr std::size_t kLineLimit = HistoryRing::kLineLength;

  explicit GameConnection(std::unique_ptr<GameLine> line);
  ~GameConnection();
  GameConnection(const GameConnection&) = delete;
  GameConnection& operator=(const GameConnection&) = delete;

  GameLine& Line() { return *line_; }
  const GameLine& Line() const { return *line_; }
  // Opening or open: not yet closed by either side.
  bool Live() const;
  OnlineProgramState& Game() { return game_; }

  // The receive ring. Pump moves what the line has into the ring's room (no more than the
  // watcher can take) and sends what is queued, without blocking.
  void Pump();
  bool CharReady();
  std::uint8_t ReadChar();  // the caller has seen CharReady() true
  std::size_t Pending() const;
  void Send(std::string_view bytes);

  // Reads at most maxBytes beside the ring (the proxy's relay between jobs).
  void PumpInto(std::string& received, std::size_t maxBytes);

  // What one turn of the caller's loop may read, in all the pumps of that turn (see
  // ReadTurn::Scope): no host can hold the loop, nor its time limit, nor its signals.
  ReadTurn& Turn() { return turn_; }

  // What the host has sent since its last line feed, without carriage returns, cut at
  // kLineLimit: the prompt the game waits at, for the next job's session.
  const std::string& UnfinishedLine() const { return unfinished_; }

  // Sees every byte the ring takes from the line (the player's client while a job runs);
  // room() bounds how much is taken in one pump.
  struct Watcher {
    std::function<std::size_t()> room;
    std::function<void(std::string_view)> received;
  };
  void SetWatcher(Watcher watcher) { watcher_ = std::move(watcher); }

  // Closes the line; the ring keeps what was read before. Closing twice is harmless.
  void Close();
  // Where what the host sends goes while no job reads the connection, when it is drained before
  // the close: the log of the session that used it last. Null: into the ring, as far as it has
  // room (a job that still holds the connection reads it from there).
  using Sink = std::function<void(std::string_view)>;
  void SetIdleSink(Sink sink) { idleSink_ = std::move(sink); }
  // The one way a live connection is closed: first what the host still sends is read (the ring's
  // bytes first) into the idle sink, within LineDrain's bounds, so that the log holds every byte
  // up to the close.
  void DrainThenClose(const LineDrain::Wait& wait, Clock& clock);

 private:
  void NoteConsumed(char ch);
  // The same for each of bytes, in order.
  void NoteConsumed(std::string_view bytes);

  ReadTurn turn_;  // before line_, which keeps to it
  std::unique_ptr<GameLine> line_;
  OnlineProgramState game_;
  std::array<std::uint8_t, kRingCells> ring_{};
  std::size_t head_ = 0;  // next cell written
  std::size_t tail_ = 0;  // next cell read
  std::string incoming_;  // scratch for Pump
  std::string unfinished_;
  Watcher watcher_;
  Sink idleSink_;
  bool closed_ = false;
};

}  // namespace nvq
