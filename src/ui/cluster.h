#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "ui/view.h"

namespace nvq::ui {

// A column (or several, when there are more items than rows) of marked items: the common part of
// CheckBoxes and RadioButtons. Up and Down move between items, Space presses the current one, a
// click presses the item under the mouse, and an item's hot letter presses it.
class Cluster : public View {
 public:
  Cluster(const Rect& bounds, std::vector<std::string> items);

  int ItemCount() const { return static_cast<int>(items_.size()); }
  const std::vector<std::string>& Items() const { return items_; }
  // The item the cursor stands on.
  int CurrentItem() const { return current_; }
  void SetCurrentItem(int item);

  void Draw(Canvas& canvas) override;
  void HandleEvent(Event& event) override;

 protected:
  virtual bool Marked(int item) const = 0;
  virtual void Press(int item) = 0;
  // The cursor moved onto item by keyboard.
  virtual void MovedTo(int item);
  // Five columns, e.g. " [ ] ", with the mark at column 2.
  virtual const char* Icon() const = 0;
  virtual std::uint8_t MarkChar() const = 0;

 private:
  Point ItemPosition(int item) const;
  int ItemAt(Point local) const;
  int ColumnWidth(int column) const;

  std::vector<std::string> items_;
  int current_ = 0;
};

}  // namespace nvq::ui

// The two kinds of cluster, for those who include this header for them.
#include "ui/check_boxes.h"
#include "ui/radio_buttons.h"
