#include "online/game_connection.h"

#include <algorithm>
#include <utility>

namespace nvq {

GameConnection::GameConnection(std::unique_ptr<GameLine> line) : line_(std::move(line)) {
  unfinished_.reserve(128);
}

GameConnection::~GameConnection() {
  Close();
}

bool GameConnection::Live() const {
  const LineState state = line_->State();
  return state == LineState::kOpen || state == LineState::kConnecting;
}

std::size_t GameConnection::Pending() const {
  return (head_ + kRingCells - tail_) % kRingCells;
}

void GameConnection::Pump() {
  std::size_t room = kRingCells - 1 - Pending();
  if (watcher_.room) room = std::min(room, watcher_.room());
  incoming_.clear();
  line_->Pump(incoming_, room);
  for (const char ch : incoming_) {
    ring_[head_] = static_cast<std::uint8_t>(ch);
    head_ = (head_ + 1) % kRingCells;
  }
  if (!incoming_.empty() && watcher_.received) watcher_.received(incoming_);
}

bool GameConnection::CharReady() {
  if (head_ == tail_) Pump();
  return head_ != tail_;
}

std::uint8_t GameConnection::ReadChar() {
  const std::uint8_t ch = ring_[tail_];
  tail_ = (tail_ + 1) % kRingCells;
  NoteConsumed(static_cast<char>(ch));
  return ch;
}

void GameConnection::Send(std::string_view bytes) {
  line_->Send(bytes);
}

void GameConnection::PumpInto(std::string& received, std::size_t maxBytes) {
  const std::size_t before = received.size();
  line_->Pump(received, maxBytes);
  for (std::size_t i = before; i < received.size(); ++i) NoteConsumed(received[i]);
}

void GameConnection::NoteConsumed(char ch) {
  if (ch == '\n') {
    unfinished_.clear();
  } else if (ch != '\r' && unfinished_.size() < kLineLimit) {
    unfinished_.push_back(ch);
  }
}

void GameConnection::Close() {
  if (closed_) return;
  closed_ = true;
  line_->Close();
}

}  // namespace nvq
