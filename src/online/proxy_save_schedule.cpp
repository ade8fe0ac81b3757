#include "online/proxy_save_schedule.h"

#include <algorithm>
#include <utility>

namespace nvq {

void ProxySaveSchedule::HostSpoke(TimePoint now) {
  // A save already due keeps its time, so that a host that never pauses is still saved.
  if (!due_) due_ = now + delay_;
}

void ProxySaveSchedule::ClientLeft(TimePoint now) {
  due_ = due_ ? std::min(*due_, now) : now;
}

void ProxySaveSchedule::Saved() {
  due_.reset();
  failure_.reset();
}

void ProxySaveSchedule::Failed(TimePoint now, std::string reason) {
  due_ = now + kRetryDelay;
  failure_ = std::move(reason);
}

std::optional<std::chrono::milliseconds> SaveDelayOf(double seconds) {
  // Written so that NaN fails too.
  if (!(seconds >= ProxySaveSchedule::kShortestDelay &&
        seconds <= ProxySaveSchedule::kLongestDelay)) {
    return std::nullopt;
  }
  return std::chrono::milliseconds(static_cast<long long>(seconds * 1000.0 + 0.5));
}

}  // namespace nvq
