#pragma once

#include <string>

#include "ui/window.h"

namespace nvq::ui {

// A framed one-line box that says what the program is busy with; a text that begins with 0x03 is
// centred. It takes no input.
class StatusBoxView : public Window {
 public:
  // Centred within an area of the given size (the desktop's).
  StatusBoxView(std::string text, Point area);

  const std::string& Text() const { return text_; }
  void Draw(Canvas& canvas) override;

 private:
  std::string text_;
};

// A status box with a bar that fills as the position goes from 0 to the total, and the
// percentage.
class ProgressBoxView : public Window {
 public:
  ProgressBoxView(std::string text, double total, Point area);

  void SetTotal(double total);
  // Returns whether what the box shows has changed.
  bool SetPosition(double position);
  int Percent() const;
  void Draw(Canvas& canvas) override;

 private:
  int FilledCells() const;

  std::string text_;
  double total_;
  double position_ = 0;
};

}  // namespace nvq::ui
