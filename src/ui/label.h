#pragma once

#include <string>

#include "ui/view.h"

namespace nvq::ui {

// The caption of a control. Clicking it, or pressing its hot letter ("~N~ame": Alt+N, or N
// when the focused control does not take it), moves the focus to the linked control; it is
// highlighted while that control has the focus. The text starts one column in.
class Label : public View {
 public:
  Label(const Rect& bounds, std::string text, View* link);

  const std::string& Text() const { return text_; }
  View* Link() const { return link_; }

  void Draw(Canvas& canvas) override;
  void HandleEvent(Event& event) override;

 private:
  std::string text_;
  View* link_;
};

}  // namespace nvq::ui
