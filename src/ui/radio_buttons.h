#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "ui/cluster.h"

namespace nvq::ui {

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
