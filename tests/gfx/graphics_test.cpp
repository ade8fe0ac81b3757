/*
 * Checks the drawing layer down to single pixels: the palette, the Graphics calls and the two
 * targets they draw on, a pixel Surface and an SvgDocument. A test sets colours and styles on a
 * Graphics, draws, and then reads the target back. Settings stay in force until changed, so the
 * order of set and draw calls matters. Where rows are compared as text, each pixel is one
 * hexadecimal digit of its colour number, such as 4 for red and f for white. A new Surface is
 * black.
 */
#include "gfx/graphics.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "gfx/palette.h"
#include "gfx/surface.h"
#include "gfx/svg_document.h"
#include "support/gfx_test_support.h"

namespace nvq {
namespace {

using test::ColourRows;

TEST(Palette, ClassicValuesRoundTrip) {
  EXPECT_EQ(PaletteRgb(colour::kBrown), 0xAA5500u);
  EXPECT_EQ(PaletteRgb(colour::kLightGrey), 0xAAAAAAu);
  EXPECT_EQ(PaletteRgb(colour::kDarkGrey), 0x555555u);
  EXPECT_EQ(PaletteRgb(colour::kLightBlue), 0x5555FFu);
  // Going to RGB and back works only while no two entries share a value. The second check sets the
  // top byte, which the lookup must ignore.
  for (int c = 0; c < kPaletteSize; ++c) {
    const auto colour = static_cast<std::uint8_t>(c);
    EXPECT_EQ(PaletteIndexOf(PaletteRgb(colour)), colour) << c;
    EXPECT_EQ(PaletteIndexOf(0xFF000000u | PaletteRgb(colour)), colour) << c;
  }
  // Values that are not in the palette go to the nearest entry. For instance, 0x101010 is 16 away
  // from black in each channel but 69 away from dark grey.
  EXPECT_EQ(PaletteIndexOf(0x5050F0), colour::kLightBlue);
  EXPECT_EQ(PaletteIndexOf(0xA0A8A0), colour::kLightGrey);
  EXPECT_EQ(PaletteIndexOf(0x101010), colour::kBlack);
}

TEST(Graphics, ViewportOffsetsAndClips) {
  Surface surface(30, 20);
  Graphics gfx(surface);
  // The right and bottom edges are not part of the viewport: 10 to 20 and 5 to 15 give columns 10
  // to 19 and rows 5 to 14, ten by ten pixels.
  gfx.SetViewPort(10, 5, 20, 15, true);
  const ViewSettings view = gfx.GetViewSettings();
  EXPECT_EQ(std::vector<int>({view.x1, view.y1, view.x2, view.y2}),
            std::vector<int>({10, 5, 20, 15}));
  EXPECT_TRUE(view.clip);

  gfx.SetFillStyle(FillStyle::SolidFill, colour::kRed);
  // Coordinates count from the viewport's corner, so this bar would reach from (5, 0) far past the
  // surface. Clipping leaves just the 100 pixels of the viewport.
  gfx.Bar(-5, -5, 100, 100);
  EXPECT_EQ(test::CountColour(surface, colour::kRed), 10 * 10);
  EXPECT_EQ(surface.ColourAt(10, 5), colour::kRed);
  EXPECT_EQ(surface.ColourAt(19, 14), colour::kRed);
  EXPECT_EQ(surface.ColourAt(20, 14), colour::kBlack);
  EXPECT_EQ(surface.ColourAt(19, 15), colour::kBlack);

  gfx.SetColor(colour::kYellow);
  // A line whose ends coincide still draws its one pixel, here at the viewport's corner.
  gfx.Line(0, 0, 0, 0);
  EXPECT_EQ(surface.ColourAt(10, 5), colour::kYellow);

  gfx.SetViewPort(10, 5, 20, 15, false);
  gfx.SetFillStyle(FillStyle::SolidFill, colour::kGreen);
  // With clipping off the corner still shifts the coordinates: -10 and -9 land on columns 0 and 1,
  // and -5 on row 0. Bar includes both of its corners, so two pixels are filled.
  gfx.Bar(-10, -5, -9, -5);
  EXPECT_EQ(surface.ColourAt(0, 0), colour::kGreen);
  EXPECT_EQ(surface.ColourAt(1, 0), colour::kGreen);
}

// Lines cover both end pixels and exactly one pixel per step along their longer axis.
TEST(Graphics, LinesCoverOnePixelPerStepIncludingTheEnds) {
  struct Case {
    int x1, y1, x2, y2;
  };
  // Covers both directions of a horizontal line, a vertical, an exact diagonal, and shallow and
  // steep slopes, since the longer axis decides how a line is stepped.
  for (const Case& c : std::vector<Case>{{2, 3, 12, 3},
                                         {12, 3, 2, 3},
                                         {4, 1, 4, 14},
                                         {0, 0, 9, 9},
                                         {2, 4, 10, 9},
                                         {10, 9, 2, 4},
                                         {1, 14, 15, 1},
                                         {3, 2, 6, 14}}) {
    Surface surface(16, 16);
    Graphics gfx(surface);
    gfx.SetColor(colour::kBlue);
    gfx.Line(c.x1, c.y1, c.x2, c.y2);
    const std::string where = std::to_string(c.x1) + "," + std::to_string(c.y1) + " to " +
                              std::to_string(c.x2) + "," + std::to_string(c.y2);
    EXPECT_EQ(surface.ColourAt(c.x1, c.y1), colour::kBlue) << where;
    EXPECT_EQ(surface.ColourAt(c.x2, c.y2), colour::kBlue) << where;
    // From (2, 4) to (10, 9) the larger difference is 8, so 9 pixels. More would mean doubled
    // steps, fewer would mean gaps.
    const int steps = std::max(std::abs(c.x2 - c.x1), std::abs(c.y2 - c.y1)) + 1;
    EXPECT_EQ(test::CountColour(surface, colour::kBlue), steps) << where;

    // A link is drawn from both of its ends; both must give the same pixels.
    Surface backwards(16, 16);
    Graphics reverse(backwards);
    reverse.SetColor(colour::kBlue);
    reverse.Line(c.x2, c.y2, c.x1, c.y1);
    // Ties in rounding are where the directions could differ: halfway from (2, 4) to (10, 9), at x
    // = 6, the exact height is 6.5, and both directions must choose the same row.
    EXPECT_EQ(ColourRows(backwards, 0, 0, 16, 16), ColourRows(surface, 0, 0, 16, 16)) << where;
  }
}

TEST(Graphics, LinesFarOffTheTargetCostNothing) {
  Surface surface(16, 16);
  Graphics gfx(surface);
  gfx.SetViewPort(0, 0, 16, 16, false);
  gfx.SetColor(colour::kRed);
  // The ends lie four billion apart, more than a 32-bit int holds and far too many steps to walk
  // one by one. The viewport does not clip, so the line has to be cut to the surface itself, and
  // row 8 must still be complete.
  gfx.Line(-2000000000, 8, 2000000000, 8);
  EXPECT_EQ(ColourRows(surface, 0, 8, 16, 1)[0], std::string(16, '4'));
}

TEST(Graphics, DottedLinesAreTwoOnTwoOff) {
  Surface surface(16, 8);
  Graphics gfx(surface);
  gfx.SetColor(colour::kWhite);
  gfx.SetLineStyle(LineStyle::DottedLn);
  // The pattern starts with two lit pixels at the first end.
  gfx.Line(0, 1, 15, 1);
  gfx.Line(0, 3, 15, 7);  // shallow: counted along x
  EXPECT_EQ(ColourRows(surface, 0, 1, 16, 1)[0], "ff00ff00ff00ff00");
  std::string columns;
  // Folds rows 3 to 7 into one row, where a column is lit if any of its pixels is white. That
  // shows the pattern running by column even as the line descends.
  for (int x = 0; x < 16; ++x) {
    bool lit = false;
    for (int y = 3; y <= 7; ++y) lit = lit || surface.ColourAt(x, y) == colour::kWhite;
    columns += lit ? 'f' : '0';
  }
  EXPECT_EQ(columns, "ff00ff00ff00ff00");
  // The dotted style would otherwise carry over to the next line.
  gfx.SetLineStyle(LineStyle::SolidLn);
  gfx.Line(0, 0, 15, 0);
  EXPECT_EQ(ColourRows(surface, 0, 0, 16, 1)[0], std::string(16, 'f'));
}

TEST(Graphics, FullPieSliceIsAFilledDiscWithARim) {
  Surface surface(40, 40);
  Graphics gfx(surface);
  gfx.SetFillStyle(FillStyle::SolidFill, colour::kDarkGrey);
  gfx.SetColor(colour::kWhite);
  // The disc takes the fill colour and its rim the drawing colour, which differ here so that the
  // two can be told apart.
  gfx.PieSlice(20, 20, 0, 360, 12);
  EXPECT_EQ(surface.ColourAt(20, 20), colour::kDarkGrey);
  // The rim lies exactly 12 pixels from the centre on all four sides, at 8 and 32. One pixel
  // further in is fill, one further out is untouched.
  for (auto [x, y] : std::vector<std::pair<int, int>>{{32, 20}, {8, 20}, {20, 8}, {20, 32}}) {
    EXPECT_EQ(surface.ColourAt(x, y), colour::kWhite) << x << "," << y;
  }
  EXPECT_EQ(surface.ColourAt(31, 20), colour::kDarkGrey);
  EXPECT_EQ(surface.ColourAt(33, 20), colour::kBlack);
  EXPECT_EQ(surface.ColourAt(7, 20), colour::kBlack);
  // No radius is drawn from the centre to the start angle.
  EXPECT_EQ(surface.ColourAt(26, 20), colour::kDarkGrey);
}

TEST(Graphics, PartialPieSliceKeepsToItsAngles) {
  Surface surface(40, 40);
  Graphics gfx(surface);
  gfx.SetFillStyle(FillStyle::SolidFill, colour::kRed);
  gfx.SetColor(colour::kRed);
  // Angles run anticlockwise from the right while y grows downwards. The three points probed below
  // are equally far from the centre, well within the radius, so only the angle decides which one
  // is filled.
  gfx.PieSlice(20, 20, 0, 90, 10);  // the upper right quarter
  EXPECT_EQ(surface.ColourAt(25, 15), colour::kRed);
  EXPECT_EQ(surface.ColourAt(15, 15), colour::kBlack);
  EXPECT_EQ(surface.ColourAt(25, 25), colour::kBlack);
}

// Light slash hatching: thin lines rising to the right, the rest in the background colour.
TEST(Graphics, LightSlashFillHatchesOnTheBackground) {
  Surface surface(16, 16);
  Graphics gfx(surface);
  // Blue differs from the black of a new surface, which proves that the gaps between the hatch
  // lines are painted and not just left alone.
  gfx.SetBkColor(colour::kBlue);
  gfx.SetFillStyle(FillStyle::LtSlashFill, colour::kLightGrey);
  gfx.Bar(0, 0, 15, 15);
  const std::vector<std::string> rows = ColourRows(surface, 0, 0, 16, 16);
  for (int y = 0; y < 16; ++y) {
    const std::string& row = rows[static_cast<std::size_t>(y)];
    // Two grey and fourteen blue make sixteen, so no pixel of the row is left black.
    EXPECT_EQ(std::count(row.begin(), row.end(), '7'), 2) << row;
    EXPECT_EQ(std::count(row.begin(), row.end(), '1'), 14) << row;
    if (y > 0) {
      // One step down, one step left.
      const std::string& above = rows[static_cast<std::size_t>(y - 1)];
      // Columns 0 to 14 must equal columns 1 to 15 of the row above. The last column has no
      // counterpart there, because the pattern enters from outside at that edge.
      EXPECT_EQ(row.substr(0, 15), above.substr(1, 15)) << y;
    }
  }
}

// The smallest box around the pixels of one colour, with all edges included. It starts inside out
// so that the first pixel found sets every edge; right stays -1 when there is none. The start
// value 1000 must exceed the size of the surface examined.
struct Ink {
  int left = 1000;
  int top = 1000;
  int right = -1;
  int bottom = -1;
};

Ink InkOf(const Surface& surface, std::uint8_t colour) {
  Ink ink;
  for (int y = 0; y < surface.Height(); ++y) {
    for (int x = 0; x < surface.Width(); ++x) {
      if (surface.ColourAt(x, y) != colour) continue;
      ink.left = std::min(ink.left, x);
      ink.right = std::max(ink.right, x);
      ink.top = std::min(ink.top, y);
      ink.bottom = std::max(ink.bottom, y);
    }
  }
  return ink;
}

TEST(Graphics, TextIsCrispAndJustified) {
  Surface surface(80, 40);
  Graphics gfx(surface);
  ASSERT_TRUE(gfx.FontFound());
  gfx.SetColor(colour::kWhite);
  gfx.SetTextStyle(TextFont::SmallFont, TextDirection::HorizDir, 4);
  gfx.SetTextJustify(HorizJustify::CenterText, VertJustify::CenterText);
  gfx.OutTextXY(40, 20, "4821");
  const Ink centred = InkOf(surface, colour::kWhite);
  // Without any ink the box is still inside out and the checks below would mean nothing.
  ASSERT_GE(centred.right, 0);
  // Left plus right is twice the middle, so 80 for a centre at 40. Ink from 30 to 49 gives 79,
  // because an even width has its middle between two pixels; hence the tolerance of one.
  EXPECT_LE(std::abs(centred.left + centred.right - 80), 1);
  EXPECT_LE(std::abs(centred.top + centred.bottom - 40), 1);
  EXPECT_LE(centred.right - centred.left + 1, 24) << "four digits fit in a node";
  // White and black together must account for all 3200 pixels; a grey edge pixel would leave the
  // sum short.
  EXPECT_EQ(test::CountColour(surface, colour::kWhite) + test::CountColour(surface, colour::kBlack),
            80 * 40)
      << "text is drawn without antialiasing";

  Surface other(80, 40);
  Graphics left(other);
  left.SetColor(colour::kWhite);
  left.SetTextJustify(HorizJustify::LeftText, VertJustify::TopText);
  left.OutTextXY(5, 6, "SBB");
  // The ink itself must begin at the given point, with no blank space from the font's own margins.
  const Ink topLeft = InkOf(other, colour::kWhite);
  EXPECT_EQ(topLeft.left, 5);
  EXPECT_EQ(topLeft.top, 6);
}

TEST(Graphics, FontComesFromFontconfig) {
  const FontFace font;
  ASSERT_TRUE(font.Found());
  // Depends on the fonts installed on the machine: the test needs DejaVu Sans to be present.
  EXPECT_EQ(font.Family(), "DejaVu Sans");
  EXPECT_NE(font.File().find("DejaVuSans"), std::string::npos) << font.File();
}

// Draws every kind of shape over one another, since blended pixels would show up where edges meet
// other colours.
TEST(Graphics, EveryPixelHasAPaletteColour) {
  Surface surface(120, 80);
  Graphics gfx(surface);
  gfx.SetFillStyle(FillStyle::SolidFill, colour::kLightGrey);
  gfx.Bar(0, 0, 120, 80);
  gfx.SetColor(colour::kBlue);
  gfx.Line(3, 70, 117, 11);
  gfx.SetLineStyle(LineStyle::DottedLn);
  gfx.Line(5, 5, 60, 77);
  gfx.SetFillStyle(FillStyle::LtSlashFill, colour::kLightGrey);
  gfx.SetColor(colour::kDarkGrey);
  gfx.PieSlice(40, 40, 0, 360, 12);
  gfx.SetColor(colour::kWhite);
  gfx.SetTextJustify(HorizJustify::CenterText, VertJustify::CenterText);
  gfx.OutTextXY(40, 39, "1234");
  gfx.OutTextXY(90, 40, "BSB");
  const PixelView pixels = surface.Pixels();
  for (int y = 0; y < pixels.Height(); ++y) {
    for (int x = 0; x < pixels.Width(); ++x) {
      const std::uint32_t rgb = pixels.RgbAt(x, y);
      // The lookup returns the nearest entry, so a pixel comes back unchanged only if it was an
      // exact palette colour. A blend such as 0x808080 would not.
      ASSERT_EQ(PaletteRgb(PaletteIndexOf(rgb)), rgb) << x << "," << y;
    }
  }
}

TEST(Surface, CopyAndPng) {
  Surface surface(64, 48);
  Graphics gfx(surface);
  gfx.SetFillStyle(FillStyle::SolidFill, colour::kCyan);
  gfx.Bar(10, 20, 10, 20);
  // The arguments are the left and top edges, then width and height. Pixel (10, 20) moves to (2,
  // 4). Rows 16 to 55 are asked for but the original ends at 47, and the rest comes out black.
  const Surface part = surface.Copy(8, 16, 40, 40);
  EXPECT_EQ(part.ColourAt(2, 4), colour::kCyan);
  EXPECT_EQ(part.ColourAt(39, 39), colour::kBlack);  // beyond the original

  std::string png;
  ASSERT_TRUE(part.EncodePng(png));
  const test::PngSize size = test::PngSizeOf(png);
  EXPECT_EQ(size.width, 40u);
  EXPECT_EQ(size.height, 40u);
}

TEST(SvgDocument, HoldsTheSameDrawing) {
  std::string svg;
  {
    // The drawing objects end with this scope, before the text is examined, so Finish must have
    // put the complete document into svg by then.
    SvgDocument document(528, 336);
    Graphics gfx(document);
    gfx.SetFillStyle(FillStyle::SolidFill, colour::kLightGrey);
    gfx.Bar(0, 0, 528, 336);
    gfx.SetColor(colour::kBlue);
    gfx.Line(10, 10, 100, 50);
    gfx.SetFillStyle(FillStyle::LtSlashFill, colour::kLightGrey);
    gfx.PieSlice(200, 100, 0, 360, 12);
    gfx.OutTextXY(200, 100, "17");
    EXPECT_TRUE(gfx.Ok());
    ASSERT_TRUE(document.Finish(svg));
  }
  EXPECT_EQ(svg.rfind("<?xml", 0), 0u);
  EXPECT_NE(svg.find("<svg"), std::string::npos);
  EXPECT_NE(svg.find("width=\"528px\" height=\"336px\""), std::string::npos);
  // Blue is 0x0000AA, and 170 of 255 is 66.67 percent.
  EXPECT_NE(svg.find("rgb(0%,0%,66.666667%)"), std::string::npos) << "the blue line";
  EXPECT_NE(svg.find("<pattern"), std::string::npos) << "the hatching";
  EXPECT_NE(svg.find("</svg>"), std::string::npos);
}

}  // namespace
}  // namespace nvq
