#pragma once

#include <string>

#include "gfx/terminal_cells.h"
#include "ui/dialog.h"

namespace nvq {

// A window that shows pictures as text cells, with a mouse cursor of its own: the cell under the
// mouse is drawn inverted (every colour c becomes 15 - c) and follows the mouse. It closes by
// its close box or Esc and cannot be moved or resized.
class TGraphWindow : public ui::Dialog {
 public:
  TGraphWindow(const ui::Rect& bounds, std::string title);

  // The screen cell where the mouse was last seen; (0, 0) until then.
  ui::Point MouseCell() const { return mouseCell_; }

  // The window as a dialog, then DrawGraphics, then the mouse cursor on top.
  void Draw(ui::Canvas& canvas) override;
  // The dialog's handling first; then every mouse event moves the cursor to its cell.
  void HandleEvent(ui::Event& event) override;

 protected:
  // Draws the window's pictures over its interior.
  virtual void DrawGraphics(ui::Canvas& canvas) = 0;
  // Writes cells with cell (0, 0) at (at.x, at.y) of the canvas.
  static void DrawCells(ui::Canvas& canvas, const TerminalCellGrid& cells, ui::Point at);

 private:
  void MoveMouseCell(ui::Point where);

  ui::Point mouseCell_{0, 0};
};

}  // namespace nvq
