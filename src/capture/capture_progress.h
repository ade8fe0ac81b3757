#pragma once

#include <cstdint>
#include <memory>

#include "base/operation_feedback.h"

namespace nvq {

// The progress view of an evaluation, refreshed after a line when the position lies less than
// 80 bytes past a multiple of a hundredth of the file. A file under 100 bytes has no hundredth;
// it is refreshed after every line. Without a box nothing is shown.
class CaptureProgress {
 public:
  CaptureProgress(std::unique_ptr<ProgressBox> box, std::uint64_t fileSize);

  // Called after every line with a position that never decreases until Restart.
  void Refresh(std::uint64_t position) {
    if (!box_) return;
    if (position >= windowStart_ + hundredth_) MoveWindow(position);
    if (position - windowStart_ < kRefreshWindow) box_->Update(static_cast<double>(position));
  }
  void Restart() { windowStart_ = 0; }
  bool Shown() const { return box_ != nullptr; }
  void SetTotal(std::uint64_t total);

 private:
  static constexpr std::uint64_t kRefreshWindow = 80;
  void MoveWindow(std::uint64_t position);

  std::unique_ptr<ProgressBox> box_;
  std::uint64_t hundredth_;
  std::uint64_t windowStart_ = 0;  // the multiple of hundredth_ at or below the position
};

}  // namespace nvq
