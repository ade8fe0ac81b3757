#pragma once

#include <chrono>
#include <vector>

#include "platform/clock.h"

namespace nvq::test {

// A clock that moves only when told to, or when the program sleeps; sleeps return at once.
class ManualClock final : public Clock {
 public:
  std::chrono::steady_clock::time_point Now() override { return now_; }
  std::chrono::system_clock::time_point WallNow() override { return wall_; }
  void Sleep(std::chrono::milliseconds duration) override {
    sleeps.push_back(duration);
    Advance(duration);
  }
  void Advance(std::chrono::milliseconds duration) {
    now_ += duration;
    wall_ += duration;
  }

  std::vector<std::chrono::milliseconds> sleeps;

 private:
  std::chrono::steady_clock::time_point now_{std::chrono::hours(1)};
  std::chrono::system_clock::time_point wall_{std::chrono::hours(24 * 365 * 30)};
};

}  // namespace nvq::test
