#pragma once

#include <chrono>
#include <cstddef>

namespace nvq {

class Clock;

// What one turn of the event loop may read from a line: so many bytes and so much time,
// counted in what the system hands over, whatever the protocol layer makes of it (a storm of
// negotiation and a subnegotiation that never ends yield nothing, a slow stream takes long to
// decode). Whoever owns the loop holds a Scope for the turn; a line keeps to it across all the
// reads of that turn. Outside a turn nothing is bounded here, only by the reads' own bounds.
class ReadTurn {
 public:
  static constexpr std::size_t kBytes = 64 * 1024;
  static constexpr std::chrono::milliseconds kTime{5};

 private:
  struct State {
    Clock* clock = nullptr;  // none: no turn
    std::chrono::steady_clock::time_point end{};
    std::size_t left = 0;
  };

 public:
  // One turn, from here to the end of the scope; the turn before (none, or an outer one) holds
  // again after it. A null turn is no turn.
  class [[nodiscard]] Scope {
   public:
    Scope(ReadTurn* turn, Clock& clock);
    ~Scope();
    Scope(const Scope&) = delete;
    Scope& operator=(const Scope&) = delete;

   private:
    ReadTurn* turn_;
    State outer_;
  };

  // True once the turn has read kBytes (or a little more: the read that crossed it) or lasted
  // kTime; never outside a turn.
  bool Spent() const;
  void Took(std::size_t bytes);

 private:
  State state_;
};

}  // namespace nvq
