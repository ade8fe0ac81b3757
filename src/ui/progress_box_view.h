#pragma once

#include <string>

#include "ui/status_box_view.h"

namespace nvq::ui {

// A status box with a bar that fills as the position goes from 0 to the total, and the
// percentage.
class ProgressBoxView : public StatusBoxView {
 public:
  ProgressBoxView(std::string text, double total, Point area);

  void SetTotal(double total);
  // Returns whether what the box shows has changed.
  bool SetPosition(double position);
  int Percent() const;
  void Draw(Canvas& canvas) override;

 private:
  int BarCells() const;
  int FilledCells() const;

  double total_;
  double position_ = 0;
};

}  // namespace nvq::ui
