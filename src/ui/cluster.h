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

// Independent items; the value is a bit set, bit i standing for item i.
class CheckBoxes : public Cluster {
 public:
  CheckBoxes(const Rect& bounds, std::vector<std::string> items);

  std::uint32_t Value() const { return value_; }
  void SetValue(std::uint32_t value);

 protected:
  bool Marked(int item) const override;
  void Press(int item) override;
  const char* Icon() const override { return " [ ] "; }
  std::uint8_t MarkChar() const override { return 'X'; }

 private:
  std::uint32_t value_ = 0;
};

// Exactly one item chosen; the value is its index. Moving the cursor chooses.
class RadioButtons : public Cluster {
 public:
  RadioButtons(const Rect& bounds, std::vector<std::string> items);

  std::uint16_t Value() const { return value_; }
  void SetValue(std::uint16_t value);

 protected:
  bool Marked(int item) const override;
  void Press(int item) override;
  void MovedTo(int item) override;
  const char* Icon() const override { return " ( ) "; }
  std::uint8_t MarkChar() const override { return 0x07; }

 private:
  std::uint16_t value_ = 0;
};

}  // namespace nvq::ui
