#pragma once

#include <chrono>

namespace nvq {

// Time as the program sees it, so that tests neither wait nor depend on the time of day.
class Clock {
 public:
  virtual ~Clock() = default;
  // Monotonic time, for intervals.
  virtual std::chrono::steady_clock::time_point Now() = 0;
  // Wall-clock time, for the time of day and for seeding.
  virtual std::chrono::system_clock::time_point WallNow() = 0;
  virtual void Sleep(std::chrono::milliseconds duration) = 0;
};

// The machine's clocks. Stateless, shared by the whole program.
Clock& RealClock();

}  // namespace nvq
