#pragma once

#include <chrono>
#include <optional>
#include <string>

namespace nvq {

// When the proxy saves what the live capture learns: soon after the host has said something
// (everything said within one delay of the first shares a save), at once when a client leaves,
// and again and again after a failed save until one succeeds. It only decides when; whether
// anything changed and how the save is made belong to the caller.
class ProxySaveSchedule {
 public:
  using TimePoint = std::chrono::steady_clock::time_point;

  // The bounds of the delay that --save-every sets, in seconds.
  static constexpr double kShortestDelay = 0.1;
  static constexpr double kLongestDelay = 3600;
  // The wait before a failed save is tried again.
  static constexpr std::chrono::seconds kRetryDelay{2};

  explicit ProxySaveSchedule(std::chrono::milliseconds delay) : delay_(delay) {}

  // The host sent something that may have taught the capture something.
  void HostSpoke(TimePoint now);
  // A client left: what its session taught is saved before anything else.
  void ClientLeft(TimePoint now);
  bool Due(TimePoint now) const { return due_ && now >= *due_; }
  // When the next save is due; none while nothing waits.
  std::optional<TimePoint> DueAt() const { return due_; }

  // The save that was due was made (or found nothing to save).
  void Saved();
  // The save that was due failed for reason; it is tried again after kRetryDelay.
  void Failed(TimePoint now, std::string reason);
  // Why the last save failed, while no save has succeeded since.
  const std::optional<std::string>& Failure() const { return failure_; }

 private:
  std::chrono::milliseconds delay_;
  std::optional<TimePoint> due_;
  std::optional<std::string> failure_;
};

// The delay of --save-every seconds; none when seconds is outside the bounds (or not a number).
std::optional<std::chrono::milliseconds> SaveDelayOf(double seconds);

}  // namespace nvq
