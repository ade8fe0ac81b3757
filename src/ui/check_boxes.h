#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "ui/cluster.h"

namespace nvq::ui {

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

}  // namespace nvq::ui
