#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "ui/colours.h"
#include "ui/geometry.h"

namespace nvq::ui {

// One screen cell: a code page 437 character and its attribute. A view that needs more than the
// PC text screen has (the map's braille dots, sixteen background colours) sets the two extra
// fields; everything else leaves them alone.
struct Cell {
  std::uint8_t ch = ' ';
  Attr attr = 0x07;
  // The background is the bright one of the attribute's: colour 8..15 instead of 0..7.
  bool brightBackground = false;
  // A Unicode character that terminals able to show it show instead of ch; 0 for none. ch is
  // then the stand-in for a screen of code page 437 or plain ASCII.
  char32_t codePoint = 0;
  friend bool operator==(const Cell&, const Cell&) = default;
};

// The whole screen as the PC text screen holds it: rows of cells, top row first.
class CellBuffer {
 public:
  CellBuffer() = default;
  CellBuffer(int width, int height);

  int Width() const { return width_; }
  int Height() const { return height_; }
  Rect Extent() const { return {0, 0, width_, height_}; }
  void Resize(int width, int height);

  // Cells outside the buffer read as a blank and are not written.
  Cell At(int x, int y) const;
  void Set(int x, int y, Cell cell);
  Cell* Row(int y) { return cells_.data() + static_cast<std::size_t>(y) * width_; }
  const Cell* Row(int y) const { return cells_.data() + static_cast<std::size_t>(y) * width_; }

  // The characters of row y, code page 437.
  std::string RowText(int y) const;

  friend bool operator==(const CellBuffer&, const CellBuffer&) = default;

 private:
  int width_ = 0;
  int height_ = 0;
  std::vector<Cell> cells_;
};

}  // namespace nvq::ui
