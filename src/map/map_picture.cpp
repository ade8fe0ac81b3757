/*
 * Makes the map into the bytes of a PNG or SVG picture with a title and a legend around it. Both
 * encoders fill the background, let DrawMapArea lay out and draw the map, and add the texts last.
 * The PNG path draws on a screen-sized surface and cuts the area out of it, while the SVG path
 * draws straight into the document at the area's final offset. Both put the area's corner at the
 * same place in the picture, so a change to the frame has to suit the two of them.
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
#include "universe/text_helpers.h"

namespace nvq {
namespace {

std::string LowerCase(std::string_view text) {
  std::string lower(text);
  // The parameter is an unsigned char because std::tolower is undefined for negative values, which
  // a plain char can hold.
  std::transform(lower.begin(), lower.end(), lower.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return lower;
}

constexpr int kLegendItemWidth = 110;
constexpr int kLegendSampleWidth = 22;
constexpr int kLegendNodeRadius = 7;
constexpr int kLegendTextSize = 4;
constexpr int kTitleTextSize = 6;

void FillAll(Graphics& gfx, int width, int height) {
  gfx.SetViewPort(0, 0, width, height, true);
  gfx.SetFillStyle(FillStyle::SolidFill, colour::kLightGrey);
  gfx.Bar(0, 0, width, height);
}

// The title above the margin and the legend below it, on the whole picture.
void DrawFrameTexts(const SectorStore& store, Graphics& gfx) {
  gfx.SetViewPort(0, 0, kPictureWidth, kPictureHeight, true);
  gfx.SetColor(colour::kBlack);
  gfx.SetTextStyle(TextFont::SmallFont, TextDirection::HorizDir, kTitleTextSize);
  gfx.SetTextJustify(HorizJustify::CenterText, VertJustify::CenterText);
  gfx.OutTextXY(kPictureWidth / 2, kPictureTitleHeight / 2, MapPictureTitle(store));

  const int y = kPictureHeight - kPictureLegendHeight / 2;
  gfx.SetTextStyle(TextFont::SmallFont, TextDirection::HorizDir, kLegendTextSize);
  gfx.SetTextJustify(HorizJustify::LeftText, VertJustify::CenterText);
  const char* const texts[] = {"explored", "unexplored", "two-way link", "one-way warp",
                               "warp off the map"};
  for (int i = 0; i < 5; ++i) {
    // Five items of 110 pixels take 550; half of the remaining width goes to the left of the
    // first, which centres the row.
    const int x = (kPictureWidth - 5 * kLegendItemWidth) / 2 + i * kLegendItemWidth;
    const int middle = x + kLegendSampleWidth / 2;
    switch (i) {
      case 0:
      case 1:
        // The two node samples share the dark grey outline and differ in fill, with the same
        // styles DrawNode uses.
        gfx.SetFillStyle(i == 0 ? FillStyle::SolidFill : FillStyle::LtSlashFill,
                         i == 0 ? colour::kDarkGrey : colour::kLightGrey);
        gfx.SetColor(colour::kDarkGrey);
        gfx.PieSlice(middle, y, 0, 360, kLegendNodeRadius);
        break;
      case 2:
        gfx.SetColor(colour::kBlue);
        gfx.Line(x, y, x + kLegendSampleWidth, y);
        break;
      case 3:
        // The map's wedge: dotted lines from a small square at the source to the target.
        gfx.SetColor(colour::kBlue);
        gfx.SetLineStyle(LineStyle::DottedLn);
        for (const auto& [dx, dy] : {std::pair{-2, -2}, {2, 2}, {-2, 2}, {2, -2}}) {
          gfx.Line(x + dx, y + dy, x + kLegendSampleWidth, y);
        }
        gfx.SetLineStyle(LineStyle::SolidLn);
        break;
      default:
        gfx.SetColor(colour::kLightBlue);
        // 22 / 4 is 5 in whole numbers, so the sample runs from x + 5 to x + 22: 17 pixels, the
        // length of a stub on the map.
        gfx.Line(x + kLegendSampleWidth / 4, y, x + kLegendSampleWidth, y);
        break;
    }
    gfx.SetColor(colour::kBlack);
    // The text starts 22 + 6 = 28 pixels into the item, which leaves it 82 pixels before the next
    // sample.
    gfx.OutTextXY(x + kLegendSampleWidth + 6, y, texts[i]);
  }
}

// The map is drawn on the whole screen in the window's viewport, as the window draws it, but
// without clipping, onto light grey, so that what reaches beyond the area is kept; the area and
// its margin are then cut out and framed.
bool EncodePng(SectorStore& store, RegionalMap& map, std::string& bytes) {
  Surface screen(kScreenWidth, kScreenHeight);
  Graphics gfx(screen);
  FillAll(gfx, kScreenWidth, kScreenHeight);
  const ViewSettings& v = kMapViewport;
  gfx.SetViewPort(v.x1, v.y1, v.x2, v.y2, false);
  if (!DrawMapArea(store, gfx, map) || !gfx.Ok()) return false;
  // The copy starts one margin up and left of the area. Pasted at (0, kPictureTitleHeight), it
  // brings the area's own corner to (kPictureMapX, kPictureMapY).
  const Surface area =
      screen.Copy(v.x1 - kPictureMargin, v.y1 - kPictureMargin, kMapAreaWidth + 2 * kPictureMargin,
                  kMapAreaHeight + 2 * kPictureMargin);
  Surface picture(kPictureWidth, kPictureHeight);
  Graphics frame(picture);
  // The cut-out does not reach the title and legend strips, so the background has to be filled
  // before the paste.
  FillAll(frame, kPictureWidth, kPictureHeight);
  picture.Paste(area, 0, kPictureTitleHeight);
  DrawFrameTexts(store, frame);
  return frame.Ok() && picture.EncodePng(bytes);
}

bool EncodeSvg(SectorStore& store, RegionalMap& map, std::string& bytes) {
  SvgDocument document(kPictureWidth, kPictureHeight);
  Graphics gfx(document);
  FillAll(gfx, kPictureWidth, kPictureHeight);
  // Clipping is off here too, so that nodes on the edge reach into the margin.
  gfx.SetViewPort(kPictureMapX, kPictureMapY, kPictureMapX + kMapAreaWidth,
                  kPictureMapY + kMapAreaHeight, false);
  if (!DrawMapArea(store, gfx, map) || !gfx.Ok()) return false;
  // This sets the viewport back to the whole picture, and coming after the map it puts the texts
  // on top of whatever reaches that far.
  DrawFrameTexts(store, gfx);
  return gfx.Ok() && document.Finish(bytes);
}

}  // namespace

std::optional<PictureFormat> PictureFormatOfPath(std::string_view path) {
  const std::size_t dot = path.rfind('.');
  const std::size_t slash = path.rfind('/');
  // A dot before the last slash belongs to a directory: "maps.png/area" has no extension, while
  // "maps.old/area.PNG" gives PNG.
  if (dot == std::string_view::npos || (slash != std::string_view::npos && dot < slash)) {
    return std::nullopt;
  }
  const std::string extension = LowerCase(path.substr(dot));
  if (extension == ".png") return PictureFormat::kPng;
  if (extension == ".svg") return PictureFormat::kSvg;
  return std::nullopt;
}

std::string MapPictureTitle(const SectorStore& store) {
  const std::string file =
      store.DatabaseFile.empty() ? std::string("untitled") : BaseName(store.DatabaseFile);
  return "Regional map around sector " + std::to_string(store.CenterSector) + " - " + file;
}

bool EncodeMapPicture(SectorStore& store, PictureFormat format, RegionalMap& map,
                      std::string& bytes) {
  // Cleared here because the encoders can return before they write anything, and the caller's old
  // bytes must not pass for a picture.
  bytes.clear();
  return format == PictureFormat::kPng ? EncodePng(store, map, bytes)
                                       : EncodeSvg(store, map, bytes);
}

}  // namespace nvq
