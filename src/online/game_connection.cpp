/*
 * Buffers what a line receives until a job reads it, and remembers the text of the line the host
 * has not yet finished. Received bytes take one of two routes: Pump stores them in the ring for
 * ReadChar, or PumpInto hands them straight to the caller. Both routes end in NoteConsumed, so the
 * unfinished line covers bytes that were handed out, not those still in the ring. Closing happens
 * once, with or without a drain before it.
 */
#include "online/game_connection.h"

#include <algorithm>
#include <utility>

namespace nvq {

GameConnection::GameConnection(std::unique_ptr<GameLine> line) : line_(std::move(line)) {
  unfinished_.reserve(128);
  line_->ReadWithin(&turn_);
}

GameConnection::~GameConnection() {
  Close();
}

bool GameConnection::Live() const {
  const LineState state = line_->State();
  return state == LineState::kOpen || state == LineState::kConnecting;
}

std::size_t GameConnection::Pending() const {
  // Adding kRingCells first keeps the unsigned difference from wrapping: head 3 and tail 2047 give
  // 5.
  return (head_ + kRingCells - tail_) % kRingCells;
}

void GameConnection::Pump() {
  // One cell stays empty, because a full ring would otherwise have head_ == tail_ and look empty.
  std::size_t room = kRingCells - 1 - Pending();
  if (watcher_.room) room = std::min(room, watcher_.room());
  // A line that reads no system of its own (a test's) still ends its turn with the time.
  if (turn_.Spent()) room = 0;
  incoming_.clear();
  // Called even when room is 0, since this also completes a connect and sends queued output.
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
  line_->Pump(received, turn_.Spent() ? 0 : maxBytes);
  NoteConsumed(std::string_view(received).substr(before));
}

void GameConnection::NoteConsumed(std::string_view bytes) {
  // The relay passes every byte through here: only what follows the last LF is looked at.
  const std::size_t lf = bytes.rfind('\n');
  if (lf != std::string_view::npos) {
    unfinished_.clear();
    bytes.remove_prefix(lf + 1);
  }
  while (!bytes.empty() && unfinished_.size() < kLineLimit) {
    const std::size_t cr = bytes.find('\r');
    const std::size_t run = std::min({cr, bytes.size(), kLineLimit - unfinished_.size()});
    unfinished_.append(bytes.substr(0, run));
    // A CR at the front gives a run of 0 and is still removed, so the loop advances; "ab\rcd"
    // appends "ab", then "cd".
    bytes.remove_prefix(run == cr ? run + 1 : run);
  }
}

void GameConnection::NoteConsumed(char ch) {
  if (ch == '\n') {
    unfinished_.clear();
  } else if (ch != '\r' && unfinished_.size() < kLineLimit) {
    unfinished_.push_back(ch);
  }
}

void GameConnection::DrainThenClose(const LineDrain::Wait& wait, Clock& clock) {
  if (!closed_ && Live()) {
    std::string drained;
    LineDrain::Run(
        *line_,
        [&]() -> std::size_t {
          if (!idleSink_) {
            const std::size_t before = Pending();
            Pump();
            return Pending() - before;
          }
          // The ring's bytes are older than anything still in the line, so they must go first to
          // keep the log in order.
          drained.clear();
          while (tail_ != head_) drained.push_back(static_cast<char>(ReadChar()));
          PumpInto(drained, LineDrain::kReadBytes);
          if (!drained.empty()) idleSink_(drained);
          return drained.size();
        },
        wait, clock);
  }
  Close();
  idleSink_ = nullptr;
}

void GameConnection::Close() {
  if (closed_) return;
  closed_ = true;
  line_->Close();
}

}  // namespace nvq
