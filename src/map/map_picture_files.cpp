/*
 * Saves the map as two files, PNG first and then SVG, and reports the outcome in one
 * MapPicturesSaved that both attempts share. Each attempt lays out and encodes the map afresh in
 * memory and touches the file system only once the bytes are complete.
 */
#include "map/map_picture_files.h"

#include "map/regional_map.h"

namespace nvq {
namespace {

// Expects directory to be empty or to end with a slash, as the name is simply appended. Fills
// FailedName and Error only on failure.
bool SavePicture(SectorStore& store, PictureFormat format, const std::string& directory,
                 FileSystem& fs, MapPicturesSaved& saved) {
  const std::string name = MapPictureName(store.CenterSector, format);
  RegionalMap map;
  std::string bytes;
  if (!EncodeMapPicture(store, format, map, bytes)) {
    saved.FailedName = name;
    saved.Error = "the map could not be drawn";
    return false;
  }
  std::string error;
  if (!fs.WriteWholeAtomic(directory + name, bytes, error)) {
    saved.FailedName = name;
    saved.Error = error;
    return false;
  }
  return true;
}

}  // namespace

std::string MapPictureName(std::uint16_t centre, PictureFormat format) {
  return "map-" + std::to_string(centre) + (format == PictureFormat::kPng ? ".png" : ".svg");
}

MapPicturesSaved SaveMapPictures(SectorStore& store, const std::string& directory, FileSystem& fs) {
  std::string prefix = directory;
  if (!prefix.empty() && prefix.back() != '/') prefix += '/';
  MapPicturesSaved saved;
  saved.PngName = MapPictureName(store.CenterSector, PictureFormat::kPng);
  saved.SvgName = MapPictureName(store.CenterSector, PictureFormat::kSvg);
  // The && skips the SVG once the PNG has failed, so the recorded error is the first one. When
  // only the SVG fails, the new PNG stays in place.
  saved.Ok = SavePicture(store, PictureFormat::kPng, prefix, fs, saved) &&
             SavePicture(store, PictureFormat::kSvg, prefix, fs, saved);
  return saved;
}

// Does not look at saved.Ok, so it suits only a successful save.
std::string MapPicturesSavedText(const MapPicturesSaved& saved, const std::string& directory) {
  std::string where = directory.empty() ? "the current directory" : directory;
  if (!directory.empty() && !where.ends_with('/')) where += '/';
  return "Saved the map as " + saved.PngName + " and " + saved.SvgName + " in " + where + ".";
}

}  // namespace nvq
