#pragma once

#include <string>

#include "ui/view.h"

namespace nvq::ui {

// A push button two rows high: the face with its title on the first row, the shadow below and
// to the right. Pressing it (mouse, Enter or Space while focused, Alt+hot letter, or the hot
// letter when the focused control does not take it) posts its command.
class Button : public View {
 public:
  enum Flags : unsigned {
    kNormal = 0,
    kDefault = 1,   // Enter anywhere in the dialog presses it
    kLeftJust = 2,  // title at the left of the face instead of centred
  };

  Button(const Rect& bounds, std::string title, Command command, unsigned flags = kNormal);

  const std::string& Title() const { return title_; }
  Command GetCommand() const { return command_; }
  bool IsDefault() const { return (flags_ & kDefault) != 0; }
  void Press();

  void Draw(Canvas& canvas) override;
  void HandleEvent(Event& event) override;

 private:
  std::string title_;
  Command command_;
  unsigned flags_;
  bool held_ = false;       // the mouse holds it down
  bool pressedIn_ = false;  // ... and is over it
};

}  // namespace nvq::ui
