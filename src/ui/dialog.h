#pragma once

#include <string>

#include "ui/window.h"

namespace nvq::ui {

class Button;

// A grey window of controls. Tab and Shift+Tab move the focus, Enter presses the default button,
// Esc cancels. Run modally, it ends with cmOK, cmCancel, cmYes or cmNo once Valid agrees; on
// cmOK every history button first records its line. Run non-modally, Cancel closes it.
class Dialog : public Window {
 public:
  Dialog(const Rect& bounds, std::string title);

  void HandleEvent(Event& event) override;
  // The default button among the children, if any.
  Button* DefaultButton() const;
};

}  // namespace nvq::ui
