/*
 * Bounds a turn's reading: a Scope saves the state and starts a fresh allowance, Took charges it,
 * Spent tests it, and the Scope's end restores what was saved.
 */
#include "online/read_turn.h"

#include "platform/clock.h"

namespace nvq {

ReadTurn::Scope::Scope(ReadTurn* turn, Clock& clock) : turn_(turn) {
  if (turn_ == nullptr) return;
  outer_ = turn_->state_;
  turn_->state_ = {&clock, clock.Now() + kTime, kBytes};
}

ReadTurn::Scope::~Scope() {
  if (turn_ != nullptr) turn_->state_ = outer_;
}

bool ReadTurn::Spent() const {
  if (state_.clock == nullptr) return false;
  return state_.left == 0 || state_.clock->Now() >= state_.end;
}

void ReadTurn::Took(std::size_t bytes) {
  // Clamped because the unsigned count would wrap: 100 left and 300 taken gives 0.
  state_.left -= bytes < state_.left ? bytes : state_.left;
}

}  // namespace nvq
