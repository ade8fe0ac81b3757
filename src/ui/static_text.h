#pragma once

#include <string>
#include <vector>

#include "ui/view.h"

namespace nvq::ui {

inline constexpr char kCentreMark = '\x03';

// Text that the user cannot change. Lines break at '\n' and wrap at blanks where the view is too
// narrow; a line that begins with 0x03 is centred.
class StaticText : public View {
 public:
  StaticText(const Rect& bounds, std::string text);

  const std::string& Text() const { return text_; }
  void SetText(std::string text);

  void Draw(Canvas& canvas) override;

  // The rows as drawn in a view width columns wide: (text, centred).
  static std::vector<std::pair<std::string, bool>> Layout(std::string_view text, int width);

 private:
  std::string text_;
};

}  // namespace nvq::ui
