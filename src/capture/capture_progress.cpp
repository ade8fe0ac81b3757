#include "capture/capture_progress.h"

namespace nvq {
namespace {
constexpr std::uint64_t kRefreshWindow = 80;
}

CaptureProgress::CaptureProgress(std::unique_ptr<ProgressBox> box, std::uint64_t fileSize)
    : box_(std::move(box)), hundredth_(fileSize / 100) {}

void CaptureProgress::Refresh(std::uint64_t position) {
  if (!box_) return;
  if (hundredth_ == 0 || position % hundredth_ < kRefreshWindow) {
    box_->Update(static_cast<double>(position));
  }
}

void CaptureProgress::SetTotal(std::uint64_t total) {
  if (box_) box_->SetTotal(static_cast<double>(total));
}

}  // namespace nvq
