#pragma once

#include <cstdint>
#include <memory>

#include "universe/operation_feedback.h"

namespace nvq {

// The progress view of an evaluation, refreshed after a line when the position falls within 80
// bytes past a hundredth of the file. A file under 100 bytes has no hundredth; it is refreshed
// after every line. Without a box nothing is shown.
class CaptureProgress {
 public:
  CaptureProgress(std::unique_ptr<ProgressBox> box, std::uint64_t fileSize);

  void Refresh(std::uint64_t position);
  void SetTotal(std::uint64_t total);

 private:
  std::unique_ptr<ProgressBox> box_;
  std::uint64_t hundredth_;
};

}  // namespace nvq
