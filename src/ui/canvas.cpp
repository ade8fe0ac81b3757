/*
 * Translates a view's local coordinates to screen cells and drops writes outside the clip
 * rectangle. Put and Paint do the clipping, and the text, fill and frame methods draw through Put,
 * so they may be given positions partly or wholly outside the view. Sub derives a child's canvas
 * whose clip can only shrink. The free functions read the same tilde marks that HotText draws.
 */
#include "ui/canvas.h"

#include <string>

namespace nvq::ui {
namespace {
struct FrameChars {
  std::uint8_t topLeft, topRight, bottomLeft, bottomRight, horizontal, vertical;
};
constexpr FrameChars kSingle{0xDA, 0xBF, 0xC0, 0xD9, 0xC4, 0xB3};
constexpr FrameChars kDouble{0xC9, 0xBB, 0xC8, 0xBC, 0xCD, 0xBA};

// Changes ASCII letters only; other bytes pass through unchanged.
std::uint8_t Upper(std::uint8_t c) {
  return (c >= 'a' && c <= 'z') ? static_cast<std::uint8_t>(c - 'a' + 'A') : c;
}
}  // namespace

Canvas::Canvas(CellBuffer& buffer)
    : buffer_(&buffer),
      origin_{0, 0},
      size_{buffer.Width(), buffer.Height()},
      clip_(buffer.Extent()) {}

// The clip is in screen coordinates and may be smaller than the size, which stays the view's full
// extent.
Canvas::Canvas(CellBuffer& buffer, Point origin, Point size, Rect clip)
    : buffer_(&buffer), origin_(origin), size_(size), clip_(clip) {}

bool Canvas::Visible(int x, int y) const {
  return clip_.Contains({origin_.x + x, origin_.y + y});
}

void Canvas::Put(int x, int y, std::uint8_t ch, Attr attr) {
  if (!Visible(x, y)) return;
  buffer_->Set(origin_.x + x, origin_.y + y, Cell{ch, attr});
}

void Canvas::Put(int x, int y, Cell cell) {
  if (!Visible(x, y)) return;
  buffer_->Set(origin_.x + x, origin_.y + y, cell);
}

void Canvas::Paint(int x, int y, Attr attr) {
  if (!Visible(x, y)) return;
  Cell cell = buffer_->At(origin_.x + x, origin_.y + y);
  cell.attr = attr;
  // The attribute alone must decide the background again, so the bright flag goes; character and
  // code point stay.
  cell.brightBackground = false;
  buffer_->Set(origin_.x + x, origin_.y + y, cell);
}

// Reads are not clipped to the view; only a position outside the buffer gives a blank.
Cell Canvas::At(int x, int y) const {
  return buffer_->At(origin_.x + x, origin_.y + y);
}

int Canvas::Text(int x, int y, std::string_view text, Attr attr) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    Put(x + static_cast<int>(i), y, static_cast<std::uint8_t>(text[i]), attr);
  }
  // Counts clipped characters too, so a caller can go on from the returned column.
  return static_cast<int>(text.size());
}

int Canvas::HotText(int x, int y, std::string_view text, Attr attr, Attr hotAttr) {
  int column = 0;
  bool hot = false;
  for (char c : text) {
    if (c == '~') {
      // Each tilde switches the colour and takes no column: "~P~rint" draws P hot, the rest plain,
      // and returns 5. An unclosed mark leaves the rest hot.
      hot = !hot;
      continue;
    }
    Put(x + column, y, static_cast<std::uint8_t>(c), hot ? hotAttr : attr);
    ++column;
  }
  return column;
}

void Canvas::Fill(const Rect& area, std::uint8_t ch, Attr attr) {
  for (int y = area.y1; y < area.y2; ++y) {
    for (int x = area.x1; x < area.x2; ++x) Put(x, y, ch, attr);
  }
}

void Canvas::Frame(const Rect& area, FrameStyle style, Attr attr) {
  // A smaller area has no room for four separate corners.
  if (area.Width() < 2 || area.Height() < 2) return;
  const FrameChars& c = style == FrameStyle::kDouble ? kDouble : kSingle;
  const int right = area.x2 - 1;
  const int bottom = area.y2 - 1;
  // The sides leave out the corners: for an area 10 wide starting at 0, the columns are 1 to 8.
  for (int x = area.x1 + 1; x < right; ++x) {
    Put(x, area.y1, c.horizontal, attr);
    Put(x, bottom, c.horizontal, attr);
  }
  for (int y = area.y1 + 1; y < bottom; ++y) {
    Put(area.x1, y, c.vertical, attr);
    Put(right, y, c.vertical, attr);
  }
  Put(area.x1, area.y1, c.topLeft, attr);
  Put(right, area.y1, c.topRight, attr);
  Put(area.x1, bottom, c.bottomLeft, attr);
  Put(right, bottom, c.bottomRight, attr);
}

Canvas Canvas::Sub(const Rect& bounds) const {
  const Point origin{origin_.x + bounds.x1, origin_.y + bounds.y1};
  const Rect own{origin.x, origin.y, origin.x + bounds.Width(), origin.y + bounds.Height()};
  // With an origin of (5, 3), bounds of {2, 1, 12, 4} give origin (7, 4) and own {7, 4, 17, 7}.
  // Intersecting with the current clip keeps a child inside all its owners.
  return Canvas(*buffer_, origin, {bounds.Width(), bounds.Height()}, clip_.Intersected(own));
}

int HotTextWidth(std::string_view text) {
  int width = 0;
  for (char c : text) {
    if (c != '~') ++width;
  }
  return width;
}

std::uint8_t HotLetter(std::string_view text) {
  const std::size_t open = text.find('~');
  // Only the opening tilde is needed, but a character must follow it.
  if (open == std::string_view::npos || open + 1 >= text.size()) return 0;
  return Upper(static_cast<std::uint8_t>(text[open + 1]));
}

std::string PlainText(std::string_view text) {
  std::string plain;
  for (char c : text) {
    if (c != '~') plain += c;
  }
  return plain;
}

}  // namespace nvq::ui
