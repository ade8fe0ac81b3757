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

// The picture files' own frame around the map area: a margin in which nodes and labels at the
// edge are drawn whole, a title line above (the centre sector and the database's name) and a
// legend below.
inline constexpr int kPictureMargin = 20;
inline constexpr int kPictureTitleHeight = 24;
inline constexpr int kPictureLegendHeight = 28;
inline constexpr int kPictureWidth = kMapAreaWidth + 2 * kPictureMargin;
inline constexpr int kPictureHeight =
    kPictureTitleHeight + kMapAreaHeight + 2 * kPictureMargin + kPictureLegendHeight;
// Where the map area's top-left corner lies in the picture.
inline constexpr int kPictureMapX = kPictureMargin;
inline constexpr int kPictureMapY = kPictureTitleHeight + kPictureMargin;

// "Regional map around sector 1234 - demo.dtb" ("untitled" before the universe has a file).
std::string MapPictureTitle(const SectorStore& store);

// The map area around store.CenterSector, drawn as the map window draws it, in the frame above
// (kPictureWidth x kPictureHeight pixels), encoded into bytes; the layout is left in map. False
// when the centre is not a sector of the universe or the picture could not be made.
bool EncodeMapPicture(SectorStore& store, PictureFormat format, RegionalMap& map,
                      std::string& bytes);

}  // namespace nvq
