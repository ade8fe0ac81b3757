/*
 * Draws picture cells in a dialog and keeps a mouse cursor over them. Terminal cells are
 * translated into the screen's attribute format, with a plain character beside each Unicode one.
 * Mouse events update the remembered screen cell and request a redraw when the window is affected;
 * Draw then inverts that cell after everything else is in place.
 */
#include "map/graph_window.h"

#include <cstdint>

namespace nvq {
namespace {

constexpr int kBrightColours = 8;
constexpr int kLastColour = 15;

// Stand-ins for terminals without Unicode, by the half of the cell that has ink.
constexpr std::uint8_t kUpperInk = '\'';
constexpr std::uint8_t kLowerInk = '.';
constexpr std::uint8_t kBothDots = ':';
constexpr std::uint8_t kFullBlock = '#';
constexpr char32_t kBrailleFirst = 0x2800;
constexpr char32_t kBrailleLast = 0x28FF;
constexpr char32_t kUpperHalfBlock = 0x2580;
constexpr char32_t kLowerHalfBlock = 0x2584;
// Braille dots 1, 2, 4 and 5 make the upper half of the cell.
constexpr unsigned kBrailleUpperDots = 0x1B;

// U+2847 has dot bits 0x47: 0x03 of them lie in the upper half and 0x44 in the lower, so it
// becomes a colon. A braille character without dots becomes a space, and whatever is neither
// braille nor a half block becomes '#'.
std::uint8_t StandInOf(char32_t codePoint) {
  if (codePoint >= kBrailleFirst && codePoint <= kBrailleLast) {
    const unsigned dots = codePoint - kBrailleFirst;
    const bool upper = (dots & kBrailleUpperDots) != 0;
    const bool lower = (dots & ~kBrailleUpperDots) != 0;
    if (upper && lower) return kBothDots;
    return upper ? kUpperInk : (lower ? kLowerInk : ' ');
  }
  if (codePoint == kUpperHalfBlock) return kUpperInk;
  if (codePoint == kLowerHalfBlock) return kLowerInk;
  return kFullBlock;
}

// The attribute holds the foreground in bits 0..3 but only three bits of background in 4..6;
// brightBackground carries the fourth. Foreground 4 on background 11 gives attribute 0x34 with the
// flag set.
ui::Cell ScreenCellOf(const TerminalCell& cell) {
  ui::Cell screen;
  const int background = cell.Background & kLastColour;
  screen.attr =
      static_cast<ui::Attr>((cell.Foreground & kLastColour) | ((background % kBrightColours) << 4));
  screen.brightBackground = background >= kBrightColours;
  if (cell.CodePoint < 0x80) {
    screen.ch = static_cast<std::uint8_t>(cell.CodePoint);
  } else {
    screen.codePoint = cell.CodePoint;
    screen.ch = StandInOf(cell.CodePoint);
  }
  return screen;
}

// Puts the background together from its two parts, inverts both colours and splits it again.
// Foreground 4 on background 7 becomes 11 on 8, that is attribute 0x0B with brightBackground set.
ui::Cell InvertedCell(ui::Cell cell) {
  const int foreground = kLastColour - (cell.attr & 0x0F);
  const int background =
      kLastColour - (((cell.attr >> 4) & 0x07) + (cell.brightBackground ? kBrightColours : 0));
  cell.attr = static_cast<ui::Attr>(foreground | ((background % kBrightColours) << 4));
  cell.brightBackground = background >= kBrightColours;
  return cell;
}

}  // namespace

TGraphWindow::TGraphWindow(const ui::Rect& bounds, std::string title)
    : ui::Dialog(bounds, std::move(title)) {
  movable = false;
  resizable = false;
  closable = true;
}

void TGraphWindow::Draw(ui::Canvas& canvas) {
  ui::Dialog::Draw(canvas);
  DrawGraphics(canvas);
  // mouseCell_ is kept in screen coordinates, while the canvas is addressed in the window's own.
  const ui::Point local = MakeLocal(mouseCell_);
  if (Extent().Contains(local))
    canvas.Put(local.x, local.y, InvertedCell(canvas.At(local.x, local.y)));
}

void TGraphWindow::HandleEvent(ui::Event& event) {
  // Noted before the dialog runs, because its handler receives the event by reference and may
  // change it.
  const bool mouse = event.IsMouse();
  const ui::Point where = event.where;
  ui::Dialog::HandleEvent(event);
  if (mouse && !EndState()) MoveMouseCell(where);
}

void TGraphWindow::MoveMouseCell(ui::Point where) {
  if (where == mouseCell_) return;
  // Must be worked out before mouseCell_ changes: when the mouse leaves the window, a redraw is
  // still needed to remove the old cursor. Moves wholly outside cause none.
  const bool wasInside = Extent().Contains(MakeLocal(mouseCell_));
  mouseCell_ = where;
  if (wasInside || Extent().Contains(MakeLocal(mouseCell_))) Invalidate();
}

void TGraphWindow::DrawCells(ui::Canvas& canvas, const TerminalCellGrid& cells, ui::Point at) {
  for (int row = 0; row < cells.Rows; ++row) {
    for (int column = 0; column < cells.Columns; ++column) {
      canvas.Put(at.x + column, at.y + row, ScreenCellOf(cells.At(column, row)));
    }
  }
}

}  // namespace nvq
