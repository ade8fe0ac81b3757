/*
 * Reads the system's steady and wall clocks and puts the calling thread to sleep; RealClock
 * returns one shared instance, made at the first call.
 */
#include <thread>

#include "platform/clock.h"

namespace nvq {
namespace {

class SystemClock final : public Clock {
 public:
  std::chrono::steady_clock::time_point Now() override { return std::chrono::steady_clock::now(); }
  std::chrono::system_clock::time_point WallNow() override {
    return std::chrono::system_clock::now();
  }
  void Sleep(std::chrono::milliseconds duration) override { std::this_thread::sleep_for(duration); }
};

}  // namespace

Clock& RealClock() {
  static SystemClock clock;
  return clock;
}

}  // namespace nvq
