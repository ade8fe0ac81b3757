#pragma once

#include <string>

#include "ui/window.h"

namespace nvq::ui {

// A framed one-line box that says what the program is busy with; a text that begins with 0x03 is
// centred. It takes no input and no focus.
class StatusBoxView : public Window {
 public:
  // Centred within an area of the given size (the desktop's).
  StatusBoxView(std::string text, Point area);

  const std::string& Text() const { return text_; }
  void Draw(Canvas& canvas) override;

 protected:
  StatusBoxView(std::string text, Point area, int height);

 private:
  std::string text_;
};

}  // namespace nvq::ui
