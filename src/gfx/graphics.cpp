#include "gfx/graphics.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>

#include "gfx/palette.h"
#include "gfx/surface.h"
#include "gfx/svg_document.h"

namespace nvq {
namespace {

constexpr long kDottedRun = 2;  // pixels on, then as many off
constexpr int kPatternSize = 8;
constexpr double kFontPixelsPerCharSize = 2.0;

// Light slash: thin lines rising to the right, one pixel every eight along each row.
bool LightSlashPixelSet(int x, int y) {
  return (x + y) % kPatternSize == kPatternSize - 1;
}

long FloorDiv(long value, long divisor) {
  const long quotient = value / divisor;
  return (value % divisor != 0 && (value < 0) != (divisor < 0)) ? quotient - 1 : quotient;
}

void SetSourceRgb(cairo_t* cr, std::uint32_t rgb) {
  cairo_set_source_rgb(cr, ((rgb >> 16) & 0xFF) / 255.0, ((rgb >> 8) & 0xFF) / 255.0,
                       (rgb & 0xFF) / 255.0);
}

// An 8 x 8 tile repeated from the target's origin, so that neighbouring fills line up.
CairoPattern MakeLightSlashPattern(std::uint32_t fillRgb, std::uint32_t backgroundRgb) {
  CairoSurface tile(cairo_image_surface_create(CAIRO_FORMAT_RGB24, kPatternSize, kPatternSize));
  if (cairo_surface_status(tile.get()) != CAIRO_STATUS_SUCCESS) return nullptr;
  cairo_surface_flush(tile.get());
  unsigned char* data = cairo_image_surface_get_data(tile.get());
  const int stride = cairo_image_surface_get_stride(tile.get());
  for (int y = 0; y < kPatternSize; ++y) {
    auto* row = reinterpret_cast<std::uint32_t*>(data + y * stride);
    for (int x = 0; x < kPatternSize; ++x) {
      row[x] = LightSlashPixelSet(x, y) ? fillRgb : backgroundRgb;
    }
  }
  cairo_surface_mark_dirty(tile.get());
  CairoPattern pattern(cairo_pattern_create_for_surface(tile.get()));
  cairo_pattern_set_extend(pattern.get(), CAIRO_EXTEND_REPEAT);
  cairo_pattern_set_filter(pattern.get(), CAIRO_FILTER_NEAREST);
  return pattern;
}

}  // namespace

Graphics::Graphics(Surface& surface)
    : Graphics(surface.Cairo(), surface.Width(), surface.Height()) {}

Graphics::Graphics(SvgDocument& document)
    : Graphics(document.Cairo(), document.Width(), document.Height()) {}

Graphics::Graphics(cairo_surface_t* target, int width, int height)
    : cr_(cairo_create(target)),
      raster_(cairo_surface_get_type(target) == CAIRO_SURFACE_TYPE_IMAGE),
      targetWidth_(width),
      targetHeight_(height) {
  cairo_t* cr = cr_.get();
  cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
  cairo_set_line_width(cr, 1.0);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_MITER);

  CairoFontOptions options(cairo_font_options_create());
  cairo_font_options_set_antialias(options.get(), CAIRO_ANTIALIAS_NONE);
  cairo_font_options_set_hint_style(options.get(), CAIRO_HINT_STYLE_FULL);
  cairo_font_options_set_hint_metrics(options.get(), CAIRO_HINT_METRICS_ON);
  cairo_set_font_options(cr, options.get());
  if (font_.Found()) cairo_set_font_face(cr, font_.Cairo());
  SetTextStyle(TextFont::SmallFont, TextDirection::HorizDir, 4);

  SetViewPort(0, 0, width, height, true);
}

bool Graphics::Ok() const {
  return cairo_status(cr_.get()) == CAIRO_STATUS_SUCCESS;
}

void Graphics::SetViewPort(int x1, int y1, int x2, int y2, bool clip) {
  view_ = ViewSettings{x1, y1, x2, y2, clip};
  cairo_t* cr = cr_.get();
  cairo_reset_clip(cr);
  if (clip) {
    cairo_rectangle(cr, x1, y1, std::max(0, x2 - x1), std::max(0, y2 - y1));
    cairo_clip(cr);
  }
}

void Graphics::SetBkColor(std::uint8_t colour) {
  background_ = colour & 0x0F;
  RebuildFillPattern();
}

void Graphics::SetFillStyle(FillStyle style, std::uint8_t colour) {
  fillStyle_ = style;
  fillColour_ = colour & 0x0F;
  RebuildFillPattern();
}

void Graphics::RebuildFillPattern() {
  fillPattern_.reset();
  if (fillStyle_ == FillStyle::LtSlashFill) {
    fillPattern_ = MakeLightSlashPattern(PaletteRgb(fillColour_), PaletteRgb(background_));
  }
}

void Graphics::SetTextStyle(TextFont /*font*/, TextDirection /*direction*/, int charSize) {
  cairo_set_font_size(cr_.get(), kFontPixelsPerCharSize * std::max(1, charSize));
}

void Graphics::SetTextJustify(HorizJustify horizontal, VertJustify vertical) {
  horizontal_ = horizontal;
  vertical_ = vertical;
}

void Graphics::UseColourSource(std::uint8_t colour) {
  SetSourceRgb(cr_.get(), PaletteRgb(colour));
}

void Graphics::UseFillSource() {
  if (fillPattern_) {
    cairo_set_source(cr_.get(), fillPattern_.get());
  } else {
    UseColourSource(fillColour_);
  }
}

void Graphics::Line(int x1, int y1, int x2, int y2) {
  UseColourSource(colour_);
  const int ax = view_.x1 + x1;
  const int ay = view_.y1 + y1;
  const int bx = view_.x1 + x2;
  const int by = view_.y1 + y2;
  if (raster_) {
    AddLinePixels(ax, ay, bx, by);
    cairo_fill(cr_.get());
  } else {
    StrokeVectorLine(ax, ay, bx, by);
  }
}

// The classic pixel line: one pixel per step along the longer axis, both ends included, the
// other coordinate rounded to the nearest pixel (halves towards the smaller value, so that a
// line drawn backwards covers the same pixels). Dotted lines light two steps of every four,
// counted from (x1, y1). Runs of pixels in one row or column go into the path as one rectangle.
void Graphics::AddLinePixels(int x1, int y1, int x2, int y2) {
  cairo_t* cr = cr_.get();
  const bool xMajor = std::abs(long{x2} - x1) >= std::abs(long{y2} - y1);
  const long a1 = xMajor ? x1 : y1;
  const long a2 = xMajor ? x2 : y2;
  const long b1 = xMajor ? y1 : x1;
  const long db = long{xMajor ? y2 : x2} - b1;
  const long span = std::abs(a2 - a1);
  const long step = a2 >= a1 ? 1 : -1;
  const bool dotted = lineStyle_ == LineStyle::DottedLn;

  // A run of pixels next to each other along the major axis with the same minor coordinate.
  long runFirst = 0;
  long runB = 0;
  long runLength = 0;
  auto flushRun = [&] {
    if (runLength == 0) return;
    const double low = static_cast<double>(std::min(runFirst, runFirst + step * (runLength - 1)));
    const double minor = static_cast<double>(runB);
    const double length = static_cast<double>(runLength);
    if (xMajor) {
      cairo_rectangle(cr, low, minor, length, 1);
    } else {
      cairo_rectangle(cr, minor, low, 1, length);
    }
  };
  // Only the steps that fall on the target are walked.
  const long majorSize = xMajor ? targetWidth_ : targetHeight_;
  const long first = step > 0 ? std::max(0L, -a1) : std::max(0L, a1 - (majorSize - 1));
  const long last = step > 0 ? std::min(span, majorSize - 1 - a1) : std::min(span, a1);
  for (long i = first; i <= last; ++i) {
    if (dotted && i % (2 * kDottedRun) >= kDottedRun) continue;
    const long a = a1 + step * i;
    // b1 + db * i / span, rounded to the nearest integer with halves going down.
    const long b = span == 0 ? b1 : FloorDiv(2 * (b1 * span + db * i) + span - 1, 2 * span);
    if (runLength > 0 && b == runB && a == runFirst + step * runLength) {
      ++runLength;
      continue;
    }
    flushRun();
    runFirst = a;
    runB = b;
    runLength = 1;
  }
  flushRun();
}

// On a vector target a line is a true stroke through the pixel centres, square-capped so that
// it reaches over both end pixels.
void Graphics::StrokeVectorLine(int x1, int y1, int x2, int y2) {
  cairo_t* cr = cr_.get();
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_SQUARE);
  cairo_move_to(cr, x1 + 0.5, y1 + 0.5);
  cairo_line_to(cr, x2 + 0.5, y2 + 0.5);
  if (lineStyle_ == LineStyle::DottedLn) {
    const double dash[] = {kDottedRun - 1.0, kDottedRun + 1.0};  // caps add half a pixel each
    cairo_set_dash(cr, dash, 2, 0);
  }
  cairo_stroke(cr);
  cairo_set_dash(cr, nullptr, 0, 0);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
}

void Graphics::PieSlice(int x, int y, int startAngle, int endAngle, int radius) {
  if (radius <= 0) return;
  cairo_t* cr = cr_.get();
  const double cx = view_.x1 + x + 0.5;
  const double cy = view_.y1 + y + 0.5;
  cairo_new_path(cr);
  if (std::abs(endAngle - startAngle) >= 360) {
    cairo_arc(cr, cx, cy, radius, 0, 2 * std::numbers::pi);
    cairo_close_path(cr);
  } else {
    // Screen y grows downwards, so counter-clockwise angles are negative in cairo's terms.
    const double toRadians = std::numbers::pi / 180.0;
    cairo_move_to(cr, cx, cy);
    cairo_arc_negative(cr, cx, cy, radius, -startAngle * toRadians, -endAngle * toRadians);
    cairo_close_path(cr);
  }
  UseFillSource();
  cairo_fill_preserve(cr);
  UseColourSource(colour_);
  cairo_set_dash(cr, nullptr, 0, 0);
  cairo_stroke(cr);
}

void Graphics::Bar(int left, int top, int right, int bottom) {
  cairo_t* cr = cr_.get();
  if (left > right) std::swap(left, right);
  if (top > bottom) std::swap(top, bottom);
  cairo_rectangle(cr, view_.x1 + left, view_.y1 + top, right - left + 1, bottom - top + 1);
  UseFillSource();
  cairo_fill(cr);
}

void Graphics::OutTextXY(int x, int y, std::string_view text) {
  if (!font_.Found() || text.empty()) return;
  cairo_t* cr = cr_.get();
  const std::string utf8(text);
  cairo_text_extents_t extents{};
  cairo_text_extents(cr, utf8.c_str(), &extents);

  // Placed by the ink, not the advance, so that centred labels sit in the middle of their
  // nodes; the origin is rounded to whole pixels so that hinted glyphs stay crisp.
  double left = view_.x1 + x - extents.x_bearing;
  switch (horizontal_) {
    case HorizJustify::LeftText:
      break;
    case HorizJustify::CenterText:
      left += 0.5 - extents.width / 2;
      break;
    case HorizJustify::RightText:
      left += 1 - extents.width;
      break;
  }
  double baseline = view_.y1 + y - extents.y_bearing;
  switch (vertical_) {
    case VertJustify::TopText:
      break;
    case VertJustify::CenterText:
      baseline += 0.5 - extents.height / 2;
      break;
    case VertJustify::BottomText:
      baseline += 1 - extents.height;
      break;
  }
  UseColourSource(colour_);
  cairo_move_to(cr, std::round(left), std::round(baseline));
  cairo_show_text(cr, utf8.c_str());
  cairo_new_path(cr);
}

}  // namespace nvq
