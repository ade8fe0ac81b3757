#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "ui/cell_buffer.h"
#include "ui/geometry.h"

namespace nvq::ui {

enum class FrameStyle { kSingle, kDouble };

// Where a view draws: the screen's cell buffer seen through the view's own coordinates, with
// everything outside the view (and outside its owners) clipped away. Coordinates are relative
// to the view's top-left cell.
class Canvas {
 public:
  // The whole buffer.
  explicit Canvas(CellBuffer& buffer);

  int Width() const { return size_.x; }
  int Height() const { return size_.y; }

  void Put(int x, int y, std::uint8_t ch, Attr attr);
  // The whole cell, its code point and bright background included.
  void Put(int x, int y, Cell cell);
  // Changes only the colours of a cell (the background to one of 0..7).
  void Paint(int x, int y, Attr attr);
  Cell At(int x, int y) const;
  // Writes text from (x, y) rightwards; returns the number of columns it took.
  int Text(int x, int y, std::string_view text, Attr attr);
  // Text with hot letters marked "~X~": the part between tildes in hotAttr. Returns the width.
  int HotText(int x, int y, std::string_view text, Attr attr, Attr hotAttr);
  void Fill(const Rect& area, std::uint8_t ch, Attr attr);
  void Fill(std::uint8_t ch, Attr attr) { Fill({0, 0, size_.x, size_.y}, ch, attr); }
  void Frame(const Rect& area, FrameStyle style, Attr attr);

  // The canvas of a child view at bounds (relative to this canvas).
  Canvas Sub(const Rect& bounds) const;
  // Whether the cell is inside the visible part.
  bool Visible(int x, int y) const;

 private:
  Canvas(CellBuffer& buffer, Point origin, Point size, Rect clip);

  CellBuffer* buffer_;
  Point origin_;  // screen cell of (0, 0)
  Point size_;
  Rect clip_;  // screen cells that may be written
};

// The width of a text with "~" marks, the marks not counted.
int HotTextWidth(std::string_view text);
// The upper-cased letter between the first pair of tildes; 0 when there is none.
std::uint8_t HotLetter(std::string_view text);
// The text without its tildes.
std::string PlainText(std::string_view text);

}  // namespace nvq::ui
