#include "capture/capture_progress.h"

namespace nvq {

CaptureProgress::CaptureProgress(std::unique_ptr<ProgressBox> box, std::uint64_t fileSize)
    : box_(std::move(box)), hundredth_(fileSize / 100) {}

void CaptureProgress::MoveWindow(std::uint64_t position) {
  // Without a hundredth every position lies at the start of its window.
  windowStart_ = hundredth_ == 0 ? position : position - position % hundredth_;
}

void CaptureProgress::SetTotal(std::uint64_t total) {
  if (box_) box_->SetTotal(static_cast<double>(total));
}

}  // namespace nvq
