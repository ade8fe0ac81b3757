/*
 * Keeps one bit per item for the shared Cluster behaviour, which limits items to 0 through 31.
 */
#include "ui/check_boxes.h"

namespace nvq::ui {

CheckBoxes::CheckBoxes(const Rect& bounds, std::vector<std::string> items)
    : Cluster(bounds, std::move(items)) {}

void CheckBoxes::SetValue(std::uint32_t value) {
  value_ = value;
  Invalidate();
}

bool CheckBoxes::Marked(int item) const {
  return (value_ >> item) & 1u;
}

void CheckBoxes::Press(int item) {
  // Flips one bit: pressing item 2 turns value 5 into 1.
  value_ ^= 1u << item;
  Invalidate();
}

}  // namespace nvq::ui
