#include <cairo.h>
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "gfx/palette.h"
#include "support/cli_run.h"
#include "support/gfx_test_support.h"
#include "support/spy_file_system.h"
#include "support/temp_dir.h"
#include "support/universe_fixture.h"
#include "universe/database_file.h"

namespace nvq {
namespace {

using test::TempDir;
using test::Universe;

using test::Cli;
using test::CliRun;

// A 1000-sector universe: sector 1 with warps to 2..5, a port of class 3 in sector 3.
std::string SaveSmallUniverse(const TempDir& dir) {
  Universe u(1000, 1000);
  u.Warps(1, {2, 3, 4, 5});
  u.Port(3, 3);
  const std::string db = dir.File("u.dtb");
  EXPECT_TRUE(SaveDatabase(RealFileSystem(), db, u.store()).ok());
  return db;
}

std::vector<std::string> FilesIn(const TempDir& dir) {
  std::vector<std::string> names;
  for (const DirectoryEntry& entry : RealFileSystem().ListDirectory(dir.path())) {
    names.push_back(entry.name);
  }
  std::sort(names.begin(), names.end());
  return names;
}

TEST(CliMap, PrintsTheNodeTable) {
  TempDir dir;
  const std::string db = SaveSmallUniverse(dir);
  const CliRun run = Cli({"map", db, "--center", "1", "--nodes"});
  ASSERT_EQ(run.code, 0) << run.err;
  EXPECT_EQ(run.out,
            "1 264 168 255\n"
            "2 343 167 255\n"
            "3 319 112 3\n"
            "4 263 89 255\n"
            "5 208 113 255\n");
  EXPECT_EQ(Cli({"map", db, "--center", "999", "--nodes"}).out, "999 264 168 255\n");
}

TEST(CliMap, WritesThePictureOfTheMapArea) {
  TempDir dir;
  const std::string db = SaveSmallUniverse(dir);
  const std::string png = dir.File("map.png");
  const CliRun run = Cli({"map", db, "--center", "1", "--out", png});
  ASSERT_EQ(run.code, 0) << run.err;
  EXPECT_EQ(run.out, "");
  const std::string bytes = test::ReadFileBytes(png);
  const test::PngSize size = test::PngSizeOf(bytes);
  EXPECT_EQ(size.width, 528u);
  EXPECT_EQ(size.height, 336u);

  // Read back: light grey all round, the centre's dark grey disc in the middle.
  CairoSurface image(cairo_image_surface_create_from_png(png.c_str()));
  ASSERT_EQ(cairo_surface_status(image.get()), CAIRO_STATUS_SUCCESS);
  const PixelView pixels(cairo_image_surface_get_data(image.get()),
                         cairo_image_surface_get_stride(image.get()), 528, 336);
  EXPECT_EQ(PaletteIndexOf(pixels.RgbAt(0, 0)), colour::kLightGrey);
  EXPECT_EQ(PaletteIndexOf(pixels.RgbAt(527, 335)), colour::kLightGrey);
  EXPECT_EQ(PaletteIndexOf(pixels.RgbAt(264, 168 + 9)), colour::kDarkGrey);

  const std::string svg = dir.File("map.SVG");
  const CliRun vector = Cli({"map", db, "--center", "1", "--out", svg, "--nodes"});
  ASSERT_EQ(vector.code, 0) << vector.err;
  EXPECT_EQ(vector.out.substr(0, 14), "1 264 168 255\n");
  const std::string text = test::ReadFileBytes(svg);
  EXPECT_EQ(text.rfind("<?xml", 0), 0u);
  EXPECT_NE(text.find("<svg"), std::string::npos);
  EXPECT_NE(text.find("width=\"528px\" height=\"336px\""), std::string::npos);
  EXPECT_NE(text.find("</svg>"), std::string::npos);

  // Written through a temporary file that is renamed into place: nothing else is left.
  EXPECT_EQ(FilesIn(dir), (std::vector<std::string>{"map.SVG", "map.png", "u.dtb"}));
}

TEST(CliMap, ErrorsNameTheFileAndWriteNothing) {
  TempDir dir;
  const std::string db = SaveSmallUniverse(dir);
  const std::string png = dir.File("map.png");
  struct Case {
    std::vector<std::string> args;
    std::string err;
  };
  const std::vector<Case> cases = {
      {{"map", db, "--center", "0", "--out", png},
       "nvq-cli: " + db + ": centre sector 0 is not in 1..1000\n"},
      {{"map", db, "--center", "1001", "--nodes"},
       "nvq-cli: " + db + ": centre sector 1001 is not in 1..1000\n"},
      {{"map", db, "--center", "1", "--out", dir.File("map.gif")},
       "nvq-cli: " + dir.File("map.gif") + ": unknown picture type (use .png or .svg)\n"},
      {{"map", db, "--center", "1", "--out", dir.File("png")},
       "nvq-cli: " + dir.File("png") + ": unknown picture type (use .png or .svg)\n"},
      {{"map", db, "--center", "1", "--out", dir.File("none/map.png"), "--nodes"},
       "nvq-cli: " + dir.File("none/map.png") + ": cannot be written: No such file or directory\n"},
      {{"map", dir.File("missing.dtb"), "--center", "1", "--out", png},
       "nvq-cli: " + dir.File("missing.dtb") + ": cannot be opened\n"},
  };
  for (const Case& c : cases) {
    const CliRun run = Cli(c.args);
    EXPECT_EQ(run.code, 1) << c.err;
    EXPECT_EQ(run.err, c.err);
    EXPECT_EQ(run.out, "") << c.err;
  }
  EXPECT_EQ(FilesIn(dir), (std::vector<std::string>{"u.dtb"}));

  const CliRun nothingAsked = Cli({"map", db, "--center", "1"});
  EXPECT_EQ(nothingAsked.code, 1);
  EXPECT_NE(nothingAsked.err.find("--out"), std::string::npos) << nothingAsked.err;
}

TEST(CliMap, AFailedWriteIsReportedAndPrintsNothing) {
  TempDir dir;
  const std::string db = SaveSmallUniverse(dir);
  const std::string png = dir.File("map.png");
  test::SpyFileSystem fs;
  fs.failWrites = true;
  std::ostringstream out;
  std::ostringstream err;
  const int code = RunCli({"map", db, "--center", "1", "--out", png, "--nodes"}, out, err, fs);
  EXPECT_EQ(code, 1);
  EXPECT_EQ(err.str(), "nvq-cli: " + png + ": cannot be written: No space left on device\n");
  EXPECT_EQ(out.str(), "");
}

}  // namespace
}  // namespace nvq
