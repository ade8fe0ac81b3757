/*
 * Holds the chosen index in value_; pressing an item and moving onto it both end in Press.
 */
#include "ui/radio_buttons.h"

namespace nvq::ui {

RadioButtons::RadioButtons(const Rect& bounds, std::vector<std::string> items)
    : Cluster(bounds, std::move(items)) {}

// A value past the last item leaves every item unmarked and the cursor where it was.
void RadioButtons::SetValue(std::uint16_t value) {
  value_ = value;
  if (value < ItemCount()) SetCurrentItem(value);
  Invalidate();
}

bool RadioButtons::Marked(int item) const {
  return item == value_;
}

void RadioButtons::Press(int item) {
  value_ = static_cast<std::uint16_t>(item);
  Invalidate();
}

void RadioButtons::MovedTo(int item) {
  Press(item);
}

}  // namespace nvq::ui
