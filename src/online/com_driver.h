#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include "online/game_connection.h"
#include "online/game_line.h"

namespace nvq {

// The driver operations of the online session over the program's current game connection.
// The connection stays open between sessions: ComOpen with the settings it was opened with
// keeps it (a port that is open is never opened a second time), and only ComClose, other
// settings or a line that has ended make a new one. Bytes move from the line into the ring
// only while the ring has room: a full ring takes no more, and the rest waits in the system
// (and, over TCP, in the host through flow control) until the session reads again.
class ComDriver {
 public:
  static constexpr std::size_t kRingCells = GameConnection::kRingCells;

  explicit ComDriver(LineOpener& opener) : opener_(opener) {}
  // From now on every close first reads what the host still sends into the log
  // (GameConnection::DrainThenClose), waiting with wait and timed by clock.
  void DrainBeforeClose(LineDrain::Wait wait, Clock& clock) {
    drainWait_ = std::move(wait);
    drainClock_ = &clock;
  }
  ~ComDriver() { ComClose(); }
  ComDriver(const ComDriver&) = delete;
  ComDriver& operator=(const ComDriver&) = delete;

  // Opens the line unless the connection of these settings is still live. The line may still be
  // connecting afterwards, or have failed: see Line().
  void ComOpen(const LineSettings& settings);
  // Uses a line or a connection opened elsewhere (the proxy's) instead of opening one; the
  // driver's own connection is closed first.
  void ComAttach(std::unique_ptr<GameLine> line);
  void ComAttach(std::shared_ptr<GameConnection> connection);
  // Closes the connection (drops DTR, ends a telnet game), drained first when set up so.
  void ComClose();
  // Lets go of a connection that belongs to someone else without closing it.
  void Release();
  bool IsOpen() const { return connection_ != nullptr; }

  // True when a byte waits in the ring; first moves what the line has into the ring's room.
  bool ComCharReady() { return connection_ != nullptr && connection_->CharReady(); }
  // The caller has seen ComCharReady() true.
  std::uint8_t ComReadChar() { return connection_->ReadChar(); }
  // Does nothing while no line is open.
  void ComSendChar(std::uint8_t ch);

  void Pump() {
    if (connection_ != nullptr) connection_->Pump();
  }
  std::size_t Pending() const { return connection_ != nullptr ? connection_->Pending() : 0; }

  // The connection's line, or null; for its state, reason, name and descriptor.
  GameLine* Line() const { return connection_ != nullptr ? &connection_->Line() : nullptr; }
  const std::shared_ptr<GameConnection>& Connection() const { return connection_; }

 private:
  LineOpener& opener_;
  std::shared_ptr<GameConnection> connection_;
  std::optional<LineSettings> openedWith_;  // none for an attached connection
  LineDrain::Wait drainWait_;
  Clock* drainClock_ = nullptr;
};

}  // namespace nvq
