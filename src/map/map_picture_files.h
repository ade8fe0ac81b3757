#pragma once

#include <cstdint>
#include <string>

#include "map/map_picture.h"
#include "platform/file_system.h"
#include "universe/sector_store.h"

namespace nvq {

// The file name of the picture of the map around centre: "map-1234.png" or "map-1234.svg".
std::string MapPictureName(std::uint16_t centre, PictureFormat format);

struct MapPicturesSaved {
  bool Ok = false;
  std::string PngName;  // the names of the two pictures, without the directory
  std::string SvgName;
  std::string FailedName;  // on failure the picture that was not written, and why
  std::string Error;
};

// Writes the pictures of the map area around store.CenterSector in both formats into directory
// (with or without a trailing slash; empty for the current directory), each through a
// temporary file renamed into place, so that an existing picture is either replaced whole or
// left as it was. Stops at the first picture that fails.
MapPicturesSaved SaveMapPictures(SectorStore& store, const std::string& directory, FileSystem& fs);

// The confirmation of pictures saved into directory, naming both files and where they are.
std::string MapPicturesSavedText(const MapPicturesSaved& saved, const std::string& directory);

}  // namespace nvq
