#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "map/map_area.h"
#include "map/regional_map.h"
#include "universe/sector_store.h"

namespace nvq {

enum class PictureFormat { kPng, kSvg };

// The format a picture file's extension asks for (".png" or ".svg", in any case); none for any
// other name.
std::optional<PictureFormat> PictureFormatOfPath(std::string_view path);

// The picture files' own frame around the map: a margin round what is drawn (the nodes, their
// links and stubs), a title line above (the centre sector and the database's name) and a legend
// below. The picture is cut to the drawing, which stands in its middle, and is at least as wide
// as the legend.
inline constexpr int kPictureMargin = 20;
inline constexpr int kPictureTitleHeight = 24;
inline constexpr int kPictureLegendHeight = 28;
inline constexpr int kPictureMinWidth = 5 * 110 + 2 * kPictureMargin;

// How a laid-out map lies in its picture.
struct PictureFrame {
  int width = 0;
  int height = 0;
  // Where the map area's top-left corner (the origin of the nodes' positions) lies in the
  // picture; negative when the drawing does not reach that corner.
  int mapX = 0;
  int mapY = 0;
};
PictureFrame MapPictureFrame(const RegionalMap& map);

// "Regional map around sector 1234 - demo.dtb" ("untitled" before the universe has a file).
std::string MapPictureTitle(const SectorStore& store);

// The map area around store.CenterSector, laid out as the map window lays it out, drawn in the
// frame above and encoded into bytes; the layout is left in map. Labels on unexplored nodes are
// dark, to be read on their hatching. False when the centre is not a sector of the universe or
// the picture could not be made.
bool EncodeMapPicture(SectorStore& store, PictureFormat format, RegionalMap& map,
                      std::string& bytes);

}  // namespace nvq
