#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "online/game_line.h"

namespace nvq {

// The driver operations of the online session over one GameLine, with the receive ring of
// kRingCells cells of which one always stays free. Bytes move from the line into the ring only
// while the ring has room: a full ring takes no more, and the rest waits in the system (and,
// over TCP, in the host through flow control) until the session reads again.
class ComDriver {
 public:
  static constexpr std::size_t kRingCells = 2049;

  explicit ComDriver(LineOpener& opener) : opener_(opener) {}
  ~ComDriver() { ComClose(); }
  ComDriver(const ComDriver&) = delete;
  ComDriver& operator=(const ComDriver&) = delete;

  // Empties the ring and opens the line; an open line is closed first. The line may still be
  // connecting afterwards, or have failed: see Line().
  void ComOpen(const LineSettings& settings);
  // Uses a line opened elsewhere (a connection the proxy holds) instead of opening one.
  void ComAttach(std::unique_ptr<GameLine> line);
  void ComClose();
  bool IsOpen() const { return line_ != nullptr; }

  // True when a byte waits in the ring; first moves what the line has into the ring's room.
  bool ComCharReady();
  // The caller has seen ComCharReady() true.
  std::uint8_t ComReadChar();
  // Does nothing while no line is open.
  void ComSendChar(std::uint8_t ch);

  // Moves received bytes into the ring's room and sends what is queued, without blocking.
  void Pump();
  std::size_t Pending() const;

  // The open line, or null; for its state, reason, name and descriptor.
  GameLine* Line() const { return line_.get(); }
  // Gives the line back without closing it (the proxy keeps its connection).
  std::unique_ptr<GameLine> Detach();

 private:
  void ResetRing();

  LineOpener& opener_;
  std::unique_ptr<GameLine> line_;
  std::array<std::uint8_t, kRingCells> ring_{};
  std::size_t head_ = 0;  // next cell written
  std::size_t tail_ = 0;  // next cell read
  std::string incoming_;  // scratch for Pump
};

}  // namespace nvq
