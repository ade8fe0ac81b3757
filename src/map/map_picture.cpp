#include "map/map_picture.h"

#include <algorithm>
#include <cctype>

#include "gfx/graphics.h"
#include "gfx/surface.h"
#include "gfx/svg_document.h"
#include "map/map_area.h"
#include "map/map_drawing.h"

namespace nvq {
namespace {

std::string LowerCase(std::string_view text) {
  std::string lower(text);
  std::transform(lower.begin(), lower.end(), lower.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return lower;
}

// Drawn on the whole screen in the window's viewport, then cut out, so that the picture has
// exactly the pixels the window shows.
bool EncodePng(SectorStore& store, RegionalMap& map, std::string& bytes) {
  Surface screen(kScreenWidth, kScreenHeight);
  Graphics gfx(screen);
  const ViewSettings& v = kMapViewport;
  gfx.SetViewPort(v.x1, v.y1, v.x2, v.y2, v.clip);
  if (!DrawMapArea(store, gfx, map) || !gfx.Ok()) return false;
  return screen.Copy(v.x1, v.y1, kMapAreaWidth, kMapAreaHeight).EncodePng(bytes);
}

bool EncodeSvg(SectorStore& store, RegionalMap& map, std::string& bytes) {
  SvgDocument document(kMapAreaWidth, kMapAreaHeight);
  Graphics gfx(document);
  if (!DrawMapArea(store, gfx, map) || !gfx.Ok()) return false;
  return document.Finish(bytes);
}

}  // namespace

std::optional<PictureFormat> PictureFormatOfPath(std::string_view path) {
  const std::size_t dot = path.rfind('.');
  const std::size_t slash = path.rfind('/');
  if (dot == std::string_view::npos || (slash != std::string_view::npos && dot < slash)) {
    return std::nullopt;
  }
  const std::string extension = LowerCase(path.substr(dot));
  if (extension == ".png") return PictureFormat::kPng;
  if (extension == ".svg") return PictureFormat::kSvg;
  return std::nullopt;
}

bool EncodeMapPicture(SectorStore& store, PictureFormat format, RegionalMap& map,
                      std::string& bytes) {
  bytes.clear();
  return format == PictureFormat::kPng ? EncodePng(store, map, bytes)
                                       : EncodeSvg(store, map, bytes);
}

}  // namespace nvq
