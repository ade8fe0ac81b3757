/*
 * Buffers the bytes of one owned line in a ring between Pump, which fills it at head_, and
 * ComReadChar, which empties it at tail_. Opening or attaching a line closes the old one and
 * clears the ring, so no byte of the old line is read as coming from the new one.
 */
#include "online/com_driver.h"

#include <utility>

namespace nvq {

void ComDriver::ResetRing() {
  ring_.fill(0);
  head_ = tail_ = 0;
}

void ComDriver::ComOpen(const LineSettings& settings) {
  ComClose();
  ResetRing();
  line_ = opener_.Open(settings);
}

void ComDriver::ComAttach(std::unique_ptr<GameLine> line) {
  ComClose();
  ResetRing();
  line_ = std::move(line);
}

void ComDriver::ComClose() {
  if (line_ == nullptr) return;
  line_->Close();
  line_.reset();
}

std::unique_ptr<GameLine> ComDriver::Detach() {
  return std::exchange(line_, nullptr);
}

std::size_t ComDriver::Pending() const {
  // Adding kRingCells keeps the unsigned difference from wrapping once head_ has passed the end:
  // head 3 and tail 2047 give (3 + 2049 - 2047) % 2049 = 5.
  return (head_ + kRingCells - tail_) % kRingCells;
}

void ComDriver::Pump() {
  if (line_ == nullptr) return;
  // One cell stays unused because a completely full ring would have head_ equal to tail_, which
  // means empty.
  const std::size_t room = kRingCells - 1 - Pending();
  incoming_.clear();
  line_->Pump(incoming_, room);
  for (const char ch : incoming_) {
    ring_[head_] = static_cast<std::uint8_t>(ch);
    head_ = (head_ + 1) % kRingCells;
  }
}

bool ComDriver::ComCharReady() {
  if (head_ == tail_) Pump();
  return head_ != tail_;
}

std::uint8_t ComDriver::ComReadChar() {
  const std::uint8_t ch = ring_[tail_];
  tail_ = (tail_ + 1) % kRingCells;
  return ch;
}

void ComDriver::ComSendChar(std::uint8_t ch) {
  if (line_ == nullptr) return;
  const char byte = static_cast<char>(ch);
  line_->Send(std::string_view(&byte, 1));
}

}  // namespace nvq
