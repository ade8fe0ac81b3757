/*
 * Checks the names, the title and the saving of the PNG and SVG pictures of the map around
 * CenterSector. The saving tests write through the real file system into a temporary directory and
 * look at the files found there, as well as at the result that SaveMapPictures returns.
 */
#include "map/map_picture_files.h"

#include "map/map_picture.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "support/temp_dir.h"
#include "support/universe_fixture.h"

namespace nvq {
namespace {

using test::ReadFileBytes;
using test::TempDir;
using test::Universe;
using test::WriteFileBytes;

// rfind with position 0 tries the match at the start only, so this is a prefix test on the
// eight-byte PNG signature.
bool IsPng(const std::string& bytes) {
  return bytes.rfind("\x89PNG\r\n\x1A\n", 0) == 0;
}

TEST(MapPictureFiles, NamedAfterTheCentre) {
  EXPECT_EQ(MapPictureName(1234, PictureFormat::kPng), "map-1234.png");
  EXPECT_EQ(MapPictureName(7, PictureFormat::kSvg), "map-7.svg");
}

TEST(MapPictureFiles, TheTitleNamesTheCentreAndTheDatabase) {
  Universe u;
  u->CenterSector = 1234;
  // Without a DatabaseFile the title says "untitled"; with one, it shows just the last part of the
  // path.
  EXPECT_EQ(MapPictureTitle(u.store()), "Regional map around sector 1234 - untitled");
  u->DatabaseFile = "/home/me/.local/share/nvq/demo.dtb";
  EXPECT_EQ(MapPictureTitle(u.store()), "Regional map around sector 1234 - demo.dtb");
}

TEST(MapPictureFiles, BothPicturesGoIntoTheDirectoryReplacingOldOnes) {
  Universe u;
  u.Link(1234, 17);
  u->CenterSector = 1234;
  TempDir dir;
  WriteFileBytes(dir.File("map-1234.png"), "old");
  // The directory is given with and without its trailing separator, and both forms must lead to
  // the same files. The first pass replaces the "old" file, the second the pictures of the first.
  for (const std::string& directory : {dir.path(), dir.path().substr(0, dir.path().size() - 1)}) {
    const MapPicturesSaved saved = SaveMapPictures(u.store(), directory, RealFileSystem());
    ASSERT_TRUE(saved.Ok) << directory << ": " << saved.Error;
    EXPECT_EQ(saved.PngName, "map-1234.png");
    EXPECT_EQ(saved.SvgName, "map-1234.svg");
    EXPECT_TRUE(IsPng(ReadFileBytes(dir.File("map-1234.png")))) << directory;
    EXPECT_NE(ReadFileBytes(dir.File("map-1234.svg")).find("<svg"), std::string::npos);
  }
  std::size_t files = 0;
  for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(dir.path()))
    ++files;
  EXPECT_EQ(files, 2u) << "no temporary files are left behind";
}

TEST(MapPictureFiles, AFailureSaysWhichPictureAndWhy) {
  Universe u;
  u.Link(5, 6);
  u->CenterSector = 5;
  TempDir dir;
  const MapPicturesSaved missing =
      SaveMapPictures(u.store(), dir.File("no-such-directory"), RealFileSystem());
  EXPECT_FALSE(missing.Ok);
  // The PNG is the one reported when neither picture can be written.
  EXPECT_EQ(missing.FailedName, "map-5.png");
  EXPECT_FALSE(missing.Error.empty());

  // Sector 0 cannot be a centre, so saving fails although the directory exists, and no PNG file
  // may appear.
  u->CenterSector = 0;
  const MapPicturesSaved undrawable = SaveMapPictures(u.store(), dir.path(), RealFileSystem());
  EXPECT_FALSE(undrawable.Ok);
  EXPECT_EQ(undrawable.FailedName, "map-0.png");
  EXPECT_FALSE(std::filesystem::exists(dir.File("map-0.png")));
}

}  // namespace
}  // namespace nvq
