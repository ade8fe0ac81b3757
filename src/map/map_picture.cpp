/*
 * Turns the map around the centre sector into the bytes of a PNG or SVG file. The layout runs
 * first, at the fixed size of the window's map area; the picture's size and the map's place in it
 * are then derived from what the nodes cover. Both formats share one drawing routine and differ
 * only in the target behind Graphics, a Surface or an SvgDocument. That routine fills the
 * background, draws the map in a shifted viewport and then returns to the whole picture for title
 * and legend.
 */
#include "map/map_picture.h"

#include <algorithm>
#include <cctype>
#include <utility>

#include "gfx/graphics.h"
#include "gfx/palette.h"
#include "gfx/surface.h"
#include "gfx/svg_document.h"
#include "map/map_area.h"
#include "map/map_drawing.h"
#include "map/map_layout.h"
#include "universe/text_helpers.h"

namespace nvq {
namespace {

std::string LowerCase(std::string_view text) {
  std::string lower(text);
  // The lambda takes unsigned char because std::tolower is undefined for negative values, which a
  // plain char above 127 may have.
  std::transform(lower.begin(), lower.end(), lower.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return lower;
}

// kPictureMinWidth repeats this 110 and the count of five items, so a change here must be made
// there too.
constexpr int kLegendItemWidth = 110;
constexpr int kLegendSampleWidth = 22;
constexpr int kLegendNodeRadius = 7;
constexpr int kLegendTextSize = 4;
constexpr int kTitleTextSize = 6;

// DrawRegionalMap paints no background of its own, so this has to run before it.
void FillAll(Graphics& gfx, int width, int height) {
  gfx.SetViewPort(0, 0, width, height, true);
  gfx.SetFillStyle(FillStyle::SolidFill, colour::kLightGrey);
  gfx.Bar(0, 0, width, height);
}

// The title above the margin and the legend below it, on the whole picture.
void DrawFrameTexts(const SectorStore& store, const PictureFrame& frame, Graphics& gfx) {
  // The map's viewport is shifted by mapX and mapY; the title and legend use coordinates of the
  // whole picture.
  gfx.SetViewPort(0, 0, frame.width, frame.height, true);
  gfx.SetColor(colour::kBlack);
  gfx.SetTextStyle(TextFont::SmallFont, TextDirection::HorizDir, kTitleTextSize);
  gfx.SetTextJustify(HorizJustify::CenterText, VertJustify::CenterText);
  gfx.OutTextXY(frame.width / 2, kPictureTitleHeight / 2, MapPictureTitle(store));

  const int y = frame.height - kPictureLegendHeight / 2;
  gfx.SetTextStyle(TextFont::SmallFont, TextDirection::HorizDir, kLegendTextSize);
  gfx.SetTextJustify(HorizJustify::LeftText, VertJustify::CenterText);
  const char* const texts[] = {"explored", "unexplored", "two-way link", "one-way warp",
                               "warp off the map"};
  for (int i = 0; i < 5; ++i) {
    // Centres the row of items. At the minimum width of 590 the items start at 20, 130, 240, 350
    // and 460.
    const int x = (frame.width - 5 * kLegendItemWidth) / 2 + i * kLegendItemWidth;
    const int middle = x + kLegendSampleWidth / 2;
    switch (i) {
      case 0:
      case 1:
        gfx.SetFillStyle(i == 0 ? FillStyle::SolidFill : FillStyle::LtSlashFill,
                         i == 0 ? colour::kDarkGrey : colour::kLightGrey);
        gfx.SetBkColor(colour::kWhite);  // as the map's unexplored nodes
        gfx.SetColor(colour::kDarkGrey);
        gfx.PieSlice(middle, y, 0, 360, kLegendNodeRadius);
        gfx.SetBkColor(colour::kBlack);
        break;
      case 2:
        gfx.SetColor(colour::kBlue);
        gfx.Line(x, y, x + kLegendSampleWidth, y);
        break;
      case 3:
        // The map's wedge: dotted lines from a small square at the source to the target.
        gfx.SetColor(colour::kBlue);
        gfx.SetLineStyle(LineStyle::DottedLn);
        // The offset 2 matches kWedgeHalfWidth in the map's drawing, so the sample has the same
        // shape as a real one-way link.
        for (const auto& [dx, dy] : {std::pair{-2, -2}, {2, 2}, {-2, 2}, {2, -2}}) {
          gfx.Line(x + dx, y + dy, x + kLegendSampleWidth, y);
        }
        gfx.SetLineStyle(LineStyle::SolidLn);
        break;
      default:
        gfx.SetColor(colour::kLightBlue);
        // Starting 22 / 4 = 5 pixels in leaves a line of 17, the length of the map's stubs.
        gfx.Line(x + kLegendSampleWidth / 4, y, x + kLegendSampleWidth, y);
        break;
    }
    gfx.SetColor(colour::kBlack);
    // The text starts 28 pixels into its item, which leaves 82 pixels before the next sample.
    gfx.OutTextXY(x + kLegendSampleWidth + 6, y, texts[i]);
  }
}

// The laid-out map drawn where the frame puts it, onto light grey, with the frame's texts.
bool DrawFramedMap(SectorStore& store, const RegionalMap& map, const PictureFrame& frame,
                   Graphics& gfx) {
  FillAll(gfx, frame.width, frame.height);
  // Clipping is off because discs and stubs of nodes near the edge may reach past the map area,
  // and the frame has made room for them. The origin may be negative, since the picture is cut to
  // the drawing and not to the area.
  gfx.SetViewPort(frame.mapX, frame.mapY, frame.mapX + kMapAreaWidth, frame.mapY + kMapAreaHeight,
                  false);
  DrawRegionalMap(store, map, gfx, true);
  if (!gfx.Ok()) return false;
  DrawFrameTexts(store, frame, gfx);
  return gfx.Ok();
}

bool EncodePng(SectorStore& store, const RegionalMap& map, std::string& bytes) {
  const PictureFrame frame = MapPictureFrame(map);
  Surface picture(frame.width, frame.height);
  Graphics gfx(picture);
  // The picture is encoded only when all drawing succeeded; a failure leaves bytes as
  // EncodeMapPicture cleared it.
  return DrawFramedMap(store, map, frame, gfx) && picture.EncodePng(bytes);
}

bool EncodeSvg(SectorStore& store, const RegionalMap& map, std::string& bytes) {
  const PictureFrame frame = MapPictureFrame(map);
  SvgDocument document(frame.width, frame.height);
  Graphics gfx(document);
  return DrawFramedMap(store, map, frame, gfx) && document.Finish(bytes);
}

}  // namespace

std::optional<PictureFormat> PictureFormatOfPath(std::string_view path) {
  const std::size_t dot = path.rfind('.');
  const std::size_t slash = path.rfind('/');
  // A dot before the last slash belongs to a directory, so "maps.d/readme" has no extension. Only
  // the last dot counts: "map.png.bak" asks for no known format.
  if (dot == std::string_view::npos || (slash != std::string_view::npos && dot < slash)) {
    return std::nullopt;
  }
  const std::string extension = LowerCase(path.substr(dot));
  if (extension == ".png") return PictureFormat::kPng;
  if (extension == ".svg") return PictureFormat::kSvg;
  return std::nullopt;
}

PictureFrame MapPictureFrame(const RegionalMap& map) {
  const MapExtent e = MapDrawingExtent(map);
  const int drawnWidth = e.x2 - e.x1;
  const int drawnHeight = e.y2 - e.y1;
  PictureFrame frame;
  // With a drawing from x 100 to 400, 300 + 40 is below the minimum, so the width is 590. Then
  // mapX is 290 / 2 - 100 = 45, and the drawing runs from 145 to 445, with 145 pixels free on
  // either side.
  frame.width = std::max(drawnWidth + 2 * kPictureMargin, kPictureMinWidth);
  frame.height = kPictureTitleHeight + drawnHeight + 2 * kPictureMargin + kPictureLegendHeight;
  frame.mapX = (frame.width - drawnWidth) / 2 - e.x1;
  // Subtracting e.y1 puts the topmost drawn row just under title and margin. For e.y1 = 50 this is
  // 24 + 20 - 50 = -6, and that row lands at 44.
  frame.mapY = kPictureTitleHeight + kPictureMargin - e.y1;
  return frame;
}

std::string MapPictureTitle(const SectorStore& store) {
  const std::string file =
      store.DatabaseFile.empty() ? std::string("untitled") : BaseName(store.DatabaseFile);
  return "Regional map around sector " + std::to_string(store.CenterSector) + " - " + file;
}

// Layout and drawing are separate steps here because the frame, and with it the size of the
// Surface or SvgDocument, can be known only from the finished node table. On an invalid centre
// both bytes and map come back empty.
bool EncodeMapPicture(SectorStore& store, PictureFormat format, RegionalMap& map,
                      std::string& bytes) {
  bytes.clear();
  // Laid out for the window's map area, as the window lays it out.
  if (!LayoutRegionalMap(store, kMapAreaWidth, kMapAreaHeight, map)) return false;
  return format == PictureFormat::kPng ? EncodePng(store, map, bytes)
                                       : EncodeSvg(store, map, bytes);
}

}  // namespace nvq
