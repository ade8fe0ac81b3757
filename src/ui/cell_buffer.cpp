/*
 * Stores the screen as one array, row after row, and checks bounds in At and Set so that callers
 * may pass positions outside it.
 */
#include "ui/cell_buffer.h"

namespace nvq::ui {

CellBuffer::CellBuffer(int width, int height) {
  Resize(width, height);
}

void CellBuffer::Resize(int width, int height) {
  width_ = width < 0 ? 0 : width;
  height_ = height < 0 ? 0 : height;
  // Blanks every cell, so the contents must be drawn again after a resize.
  cells_.assign(static_cast<std::size_t>(width_) * height_, Cell{});
}

Cell CellBuffer::At(int x, int y) const {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return Cell{};
  // In a buffer 80 wide, (5, 2) is index 2 * 80 + 5 = 165.
  return cells_[static_cast<std::size_t>(y) * width_ + x];
}

void CellBuffer::Set(int x, int y, Cell cell) {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
  cells_[static_cast<std::size_t>(y) * width_ + x] = cell;
}

std::string CellBuffer::RowText(int y) const {
  std::string text;
  if (y < 0 || y >= height_) return text;
  text.reserve(static_cast<std::size_t>(width_));
  for (int x = 0; x < width_; ++x) text += static_cast<char>(Row(y)[x].ch);
  return text;
}

}  // namespace nvq::ui
