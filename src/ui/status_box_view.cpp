/*
 * Sizes and draws a small centred box with one line of text. Both constructors end in the one that
 * takes a height: it measures the text, hands the rectangle to the window base and switches off
 * selecting, moving and closing. Draw then fits the text to the width the canvas really has.
 */
#include "ui/status_box_view.h"

#include <algorithm>

#include "ui/static_text.h"

namespace nvq::ui {
namespace {
constexpr int kMinWidth = 40;
constexpr int kStatusHeight = 3;

Rect CentredBox(std::string_view text, int height, Point area) {
  // The 6 covers the frame and some blanks, and the area caps the result: a 50-character text in
  // an 80-column area gives a width of 56 at x = 12.
  const int width = std::min(std::max(kMinWidth, static_cast<int>(text.size()) + 6), area.x);
  const int x = std::max(0, (area.x - width) / 2);
  const int y = std::max(0, (area.y - height) / 2);
  return {x, y, x + width, y + height};
}
}  // namespace

StatusBoxView::StatusBoxView(std::string text, Point area)
    : StatusBoxView(std::move(text), area, kStatusHeight) {}

// The base is initialised before text_, so the box is measured before the string is moved away.
StatusBoxView::StatusBoxView(std::string text, Point area, int height)
    : Window(CentredBox(text, height, area), ""), text_(std::move(text)) {
  SetSelectable(false);
  movable = false;
  closable = false;
  SetPalette(Palette::Gray());
}

void StatusBoxView::Draw(Canvas& canvas) {
  const Palette& p = GetPalette();
  canvas.Fill(' ', p.background);
  canvas.Frame(Extent(), FrameStyle::kDouble, p.frameActive);
  std::string_view text = text_;
  const bool centred = !text.empty() && text[0] == kCentreMark;
  // The mark is a flag, not text, so it is dropped before the text is measured and cut.
  if (centred) text.remove_prefix(1);
  const int room = canvas.Width() - 4;
  if (static_cast<int>(text.size()) > room) text = text.substr(0, static_cast<std::size_t>(room));
  const int x = centred ? (canvas.Width() - static_cast<int>(text.size())) / 2 : 2;
  canvas.Text(x, 1, text, p.staticText);
}

}  // namespace nvq::ui
