#pragma once

#include <memory>
#include <string_view>

namespace nvq {

// A progress box on the screen while it exists; destroying it removes it.
class ProgressBox {
 public:
  virtual ~ProgressBox() = default;
  virtual void SetTotal(double total) = 0;
  // Stores the position and redraws the box.
  virtual void Update(double position) = 0;
};

// A one-line status box on the screen while it exists.
class StatusBox {
 public:
  virtual ~StatusBox() = default;
};

// How a long operation shows that it is working. The full-screen program shows boxes on the
// desktop and redraws them at once; the command line and the tests show nothing. A text that
// begins with the byte 0x03 is centred.
class OperationFeedback {
 public:
  virtual ~OperationFeedback() = default;
  virtual std::unique_ptr<ProgressBox> NewProgressBox(std::string_view text, double total) = 0;
  virtual std::unique_ptr<StatusBox> NewStatusBox(std::string_view text) = 0;
};

class SilentFeedback final : public OperationFeedback {
 public:
  std::unique_ptr<ProgressBox> NewProgressBox(std::string_view, double) override;
  std::unique_ptr<StatusBox> NewStatusBox(std::string_view) override;
};

}  // namespace nvq
