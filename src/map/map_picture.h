#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "map/regional_map.h"
#include "universe/sector_store.h"

namespace nvq {

enum class PictureFormat { kPng, kSvg };

// The format a picture file's extension asks for (".png" or ".svg", in any case); none for any
// other name.
std::optional<PictureFormat> PictureFormatOfPath(std::string_view path);

// The map area around store.CenterSector as a picture of 528 x 336 pixels, drawn as the map
// window draws it, encoded into bytes; the layout is left in map. False when the centre is not a
// sector of the universe or the picture could not be made.
bool EncodeMapPicture(SectorStore& store, PictureFormat format, RegionalMap& map,
                      std::string& bytes);

}  // namespace nvq
