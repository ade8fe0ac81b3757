#pragma once

#include <cstdint>
#include <string_view>

#include "gfx/cairo_handles.h"
#include "gfx/font_face.h"

namespace nvq {

class Surface;
class SvgDocument;

// The current viewport in the target's pixel coordinates. Drawing coordinates are relative to
// (x1, y1); with clip set nothing is drawn outside x1..x2-1, y1..y2-1, so a viewport of
// (40, 32, 568, 368) holds exactly 528 x 336 pixels.
struct ViewSettings {
  int x1 = 0;
  int y1 = 0;
  int x2 = 0;
  int y2 = 0;
  bool clip = true;
};

enum class LineStyle { SolidLn, DottedLn };
// A fill pattern's set pixels take the fill colour, its clear pixels the background colour.
enum class FillStyle { SolidFill, LtSlashFill };
enum class TextFont { SmallFont };
enum class TextDirection { HorizDir };
enum class HorizJustify { LeftText, CenterText, RightText };
enum class VertJustify { BottomText, CenterText, TopText };

// The drawing operations of the map on a raster Surface or an SvgDocument, with the state they
// work with: viewport, drawing colour, background colour, line style, fill style and text
// style. Colours are palette numbers 0..15 (see gfx/palette.h). Lines and circles are drawn
// without antialiasing and cover the end points and the rim pixels; on a Surface every pixel
// drawn has exactly one palette colour.
//
// Starts with the whole target as viewport with clipping, colour 15, background 0, solid lines,
// solid fill in colour 15, left/top justified text of size 4.
class Graphics {
 public:
  explicit Graphics(Surface& surface);
  explicit Graphics(SvgDocument& document);
  Graphics(const Graphics&) = delete;
  Graphics& operator=(const Graphics&) = delete;

  // False when cairo is in an error state; drawing then has no effect.
  bool Ok() const;
  // False when no font was found; OutTextXY then draws nothing.
  bool FontFound() const { return font_.Found(); }

  void SetViewPort(int x1, int y1, int x2, int y2, bool clip);
  ViewSettings GetViewSettings() const { return view_; }

  void SetColor(std::uint8_t colour) { colour_ = colour & 0x0F; }
  std::uint8_t GetColor() const { return colour_; }
  void SetBkColor(std::uint8_t colour);
  void SetLineStyle(LineStyle style) { lineStyle_ = style; }
  void SetFillStyle(FillStyle style, std::uint8_t colour);
  // Only the small font written horizontally exists; charSize scales it, 4 being the size of
  // the map's labels.
  void SetTextStyle(TextFont font, TextDirection direction, int charSize);
  void SetTextJustify(HorizJustify horizontal, VertJustify vertical);

  // A line from (x1, y1) to (x2, y2), both end pixels included, in the colour and line style.
  // Dotted lines are two pixels on, two off.
  void Line(int x1, int y1, int x2, int y2);
  // The slice of a circle around (x, y) from startAngle to endAngle (degrees, counter-clockwise
  // from the right), filled with the fill style and outlined in the colour. A sweep of 360
  // degrees or more is the full circle without radii.
  void PieSlice(int x, int y, int startAngle, int endAngle, int radius);
  // The rectangle with the corners (left, top) and (right, bottom), both included, filled with
  // the fill style and not outlined.
  void Bar(int left, int top, int right, int bottom);
  // UTF-8 text at (x, y) in the colour, placed by the justification.
  void OutTextXY(int x, int y, std::string_view text);

 private:
  Graphics(cairo_surface_t* target, int width, int height);
  void AddLinePixels(int x1, int y1, int x2, int y2);
  void StrokeVectorLine(int x1, int y1, int x2, int y2);
  void UseColourSource(std::uint8_t colour);
  void UseFillSource();
  void RebuildFillPattern();

  CairoContext cr_;
  bool raster_;  // pixels are drawn one by one on raster targets
  int targetWidth_;
  int targetHeight_;
  FontFace font_;
  ViewSettings view_;
  std::uint8_t colour_ = 15;
  std::uint8_t background_ = 0;
  LineStyle lineStyle_ = LineStyle::SolidLn;
  FillStyle fillStyle_ = FillStyle::SolidFill;
  std::uint8_t fillColour_ = 15;
  CairoPattern fillPattern_;  // for patterned fill styles
  HorizJustify horizontal_ = HorizJustify::LeftText;
  VertJustify vertical_ = VertJustify::TopText;
};

}  // namespace nvq
