#pragma once

#include "base/operation_feedback.h"

namespace nvq::ui {

class Application;

// Status and progress boxes in the middle of the desktop. A box is on the screen as soon as it
// is created, a progress box is shown again whenever its bar or percentage changes, and
// destroying a box takes it off the desktop.
class DesktopFeedback final : public OperationFeedback {
 public:
  explicit DesktopFeedback(Application& app) : app_(app) {}

  std::unique_ptr<ProgressBox> NewProgressBox(std::string_view text, double total) override;
  std::unique_ptr<StatusBox> NewStatusBox(std::string_view text) override;

 private:
  Application& app_;
};

}  // namespace nvq::ui
