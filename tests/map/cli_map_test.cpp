/*
 * Runs the map command of nvq-cli on databases in a temporary directory and checks its exit code,
 * its messages and the files it leaves. The picture tests ask for the node table in the same run
 * and rebuild the picture's frame from it. That frame gives the offset of the map within the
 * picture, so a node's printed position can be turned into a pixel of the PNG read back through
 * cairo. The failure tests check that neither a table nor a picture comes out of a run that fails.
 */
#include <cairo.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <tuple>

#include "map/map_picture.h"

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
  // EXPECT is used because gtest's ASSERT macros return without a value and so do not compile in a
  // function that returns a string.
  EXPECT_TRUE(SaveDatabase(RealFileSystem(), db, u.store()).ok());
  return db;
}

// The frame of the picture of a map whose node table nvq-cli printed ("SECTOR X Y CLASS").
PictureFrame FrameOfNodes(const std::string& table) {
  RegionalMap map;
  std::istringstream nodes(table);
  // The class is read although it is not stored, to keep the next row's columns aligned. The loop
  // ends at the first row that cannot be read in full, which includes the end of the text.
  for (int s = 0, x = 0, y = 0, c = 0; nodes >> s >> x >> y >> c;) {
    MapNode node;
    node.Sector = static_cast<std::uint16_t>(s);
    node.X = x;
    node.Y = y;
    map.MapNodes.push_back(node);
  }
  return MapPictureFrame(map);
}

std::vector<std::string> FilesIn(const TempDir& dir) {
  std::vector<std::string> names;
  for (const DirectoryEntry& entry : RealFileSystem().ListDirectory(dir.path())) {
    names.push_back(entry.name);
  }
  // The order of a directory listing is not something to rely on, so the names are sorted. The
  // comparison is by byte, which puts "map.SVG" before "map.png".
  std::sort(names.begin(), names.end());
  return names;
}

TEST(CliMap, PrintsTheNodeTable) {
  TempDir dir;
  const std::string db = SaveSmallUniverse(dir);
  const CliRun run = Cli({"map", db, "--center", "1", "--nodes"});
  ASSERT_EQ(run.code, 0) << run.err;
  // The centre comes first, at 264,168. The last column is the port's class, 3 for sector 3, and
  // 255 for the sectors without a port.
  EXPECT_EQ(run.out,
            "1 264 168 255\n"
            "2 343 167 255\n"
            "3 319 112 3\n"
            "4 263 89 255\n"
            "5 208 113 255\n");
  EXPECT_EQ(Cli({"map", db, "--center", "999", "--nodes"}).out, "999 264 168 255\n");
}

TEST(CliMap, WritesThePictureOfTheMapFramedOnWhatIsDrawn) {
  TempDir dir;
  const std::string db = SaveSmallUniverse(dir);
  const std::string png = dir.File("map.png");
  const CliRun run = Cli({"map", db, "--center", "1", "--out", png, "--nodes"});
  ASSERT_EQ(run.code, 0) << run.err;
  const PictureFrame frame = FrameOfNodes(run.out);
  const std::string bytes = test::ReadFileBytes(png);
  const test::PngSize size = test::PngSizeOf(bytes);
  ASSERT_EQ(size.width, static_cast<unsigned>(frame.width));
  ASSERT_EQ(size.height, static_cast<unsigned>(frame.height));
  EXPECT_EQ(frame.width, kPictureMinWidth) << "a small map: as wide as the legend";

  // Read back: light grey all round, the centre's dark grey disc, a title above the map and a
  // legend below it, and the map in the middle between them: as much room on the left as on
  // the right, above as below, and no more than a margin and a stub's length of it.
  CairoSurface image(cairo_image_surface_create_from_png(png.c_str()));
  ASSERT_EQ(cairo_surface_status(image.get()), CAIRO_STATUS_SUCCESS);
  // The view reads the pixels that the cairo surface owns, so image has to outlive it. The stride
  // comes from cairo because a row may be longer than its visible pixels.
  const PixelView pixels(cairo_image_surface_get_data(image.get()),
                         cairo_image_surface_get_stride(image.get()), frame.width, frame.height);
  EXPECT_EQ(PaletteIndexOf(pixels.RgbAt(0, 0)), colour::kLightGrey);
  EXPECT_EQ(PaletteIndexOf(pixels.RgbAt(frame.width - 1, frame.height - 1)), colour::kLightGrey);
  // Nine pixels below the centre is still inside the disc.
  EXPECT_EQ(PaletteIndexOf(pixels.RgbAt(frame.mapX + 264, frame.mapY + 168 + 9)),
            colour::kDarkGrey);
  const int bandTop = kPictureTitleHeight;
  const int bandBottom = frame.height - kPictureLegendHeight;
  // The bounds start inverted, so the first pixel that is not background sets all four. If the
  // band between title and legend is blank, right stays at -1 and the assertion after the loops
  // fails.
  int left = frame.width;
  int right = -1;
  int top = frame.height;
  int bottom = -1;
  for (int y = bandTop; y < bandBottom; ++y) {
    for (int x = 0; x < frame.width; ++x) {
      if (PaletteIndexOf(pixels.RgbAt(x, y)) == colour::kLightGrey) continue;
      left = std::min(left, x);
      right = std::max(right, x);
      top = std::min(top, y);
      bottom = std::max(bottom, y);
    }
  }
  ASSERT_GE(right, left);
  // The columns free on the left number left, and those on the right width - 1 - right: in a
  // picture 400 wide with ink from 50 to 349, both are 50. The tolerance of 1 covers a leftover
  // that cannot be halved evenly.
  EXPECT_NEAR(left, frame.width - 1 - right, 1);
  EXPECT_NEAR(top - bandTop, bandBottom - 1 - bottom, 1);
  EXPECT_GE(top - bandTop, kPictureMargin);
  EXPECT_LE(top - bandTop, kPictureMargin + 18);
  // Counts pixels in rows y1 up to but not including y2. The checks ask for a minimum of ink, so
  // they do not depend on the exact shape of the letters.
  const auto blackIn = [&](int y1, int y2) {
    int count = 0;
    for (int y = y1; y < y2; ++y) {
      for (int x = 0; x < frame.width; ++x) count += PaletteIndexOf(pixels.RgbAt(x, y)) == 0;
    }
    return count;
  };
  EXPECT_GT(blackIn(0, kPictureTitleHeight), 100) << "the title";
  EXPECT_GT(blackIn(bandBottom, frame.height), 100) << "the legend";
  // Sector 2 is unexplored: its hatched disc carries its number in black, to be read.
  int dark = 0;
  // The window is 7 pixels wide and 8 high around sector 2's printed position, 343,167, moved by
  // the map's offset in the picture.
  for (int y = frame.mapY + 167 - 4; y <= frame.mapY + 167 + 3; ++y) {
    for (int x = frame.mapX + 343 - 3; x <= frame.mapX + 343 + 3; ++x) {
      dark += PaletteIndexOf(pixels.RgbAt(x, y)) == colour::kBlack;
    }
  }
  EXPECT_GT(dark, 3) << "the label of an unexplored node";

  // The capital letters show that the picture type is chosen from the ending without regard to
  // case.
  const std::string svg = dir.File("map.SVG");
  const CliRun vector = Cli({"map", db, "--center", "1", "--out", svg, "--nodes"});
  ASSERT_EQ(vector.code, 0) << vector.err;
  EXPECT_EQ(vector.out.substr(0, 14), "1 264 168 255\n");
  const std::string text = test::ReadFileBytes(svg);
  // Searching backwards from position 0 can match at the very start alone, so this tests what the
  // file begins with.
  EXPECT_EQ(text.rfind("<?xml", 0), 0u);
  EXPECT_NE(text.find("<svg"), std::string::npos);
  EXPECT_NE(text.find("width=\"" + std::to_string(frame.width) + "px\" height=\"" +
                      std::to_string(frame.height) + "px\""),
            std::string::npos);
  EXPECT_NE(text.find("</svg>"), std::string::npos);

  // Written through a temporary file that is renamed into place: nothing else is left.
  EXPECT_EQ(FilesIn(dir), (std::vector<std::string>{"map.SVG", "map.png", "u.dtb"}));
}

TEST(CliMap, ANodeAtTheEdgeOfTheAreaIsWholeInThePicture) {
  TempDir dir;
  const std::string db = dir.File("demo.dtb");
  const std::string examples = std::string(NVQ_SOURCE_DIR) + "/examples/";
  ASSERT_EQ(Cli({"evaluate-log", db, examples + "demo-session.log", examples + "demo-frontier.log",
                 "--sectors", "1000", "--ports", "1000"})
                .code,
            0);
  const std::string png = dir.File("map.png");
  const CliRun run = Cli({"map", db, "--center", "964", "--out", png, "--nodes"});
  ASSERT_EQ(run.code, 0) << run.err;
  const PictureFrame frame = FrameOfNodes(run.out);
  // The node nearest the top: its disc reaches above the area, and is whole in the picture.
  int sector = 0;
  // The starting y of 1000 lets the first node replace it; if no row is read it stays and the
  // assertion below fails. With equal heights the earlier node is kept.
  int x = 0;
  int y = 1000;
  std::istringstream nodes(run.out);
  for (int s = 0, nx = 0, ny = 0, colour = 0; nodes >> s >> nx >> ny >> colour;) {
    if (ny < y) std::tie(sector, x, y) = std::tuple(s, nx, ny);
  }
  ASSERT_LT(y, 10) << run.out;
  CairoSurface image(cairo_image_surface_create_from_png(png.c_str()));
  ASSERT_EQ(cairo_surface_status(image.get()), CAIRO_STATUS_SUCCESS);
  const PixelView pixels(cairo_image_surface_get_data(image.get()),
                         cairo_image_surface_get_stride(image.get()), frame.width, frame.height);
  // With y below 10, the point 10 above the node has a negative row in the map area, for example
  // -3 for y = 7, and exists in the picture thanks to mapY. At 14 above, the disc has ended and
  // the background shows.
  EXPECT_EQ(PaletteIndexOf(pixels.RgbAt(frame.mapX + x, frame.mapY + y - 10)), colour::kDarkGrey)
      << "sector " << sector << " at " << x << "," << y;
  EXPECT_EQ(PaletteIndexOf(pixels.RgbAt(frame.mapX + x, frame.mapY + y - 14)), colour::kLightGrey);
}

TEST(CliMap, ErrorsNameTheFileAndWriteNothing) {
  TempDir dir;
  const std::string db = SaveSmallUniverse(dir);
  const std::string png = dir.File("map.png");
  struct Case {
    std::vector<std::string> args;
    std::string err;
  };
  // Centres 0 and 1001 lie just outside the range at either end. A file named "png" has no dot and
  // so no type. The case with a missing directory also asks for the table, which must stay
  // unprinted when the picture cannot be written.
  const std::vector<Case> cases = {
      {{"map", db, "--center", "0", "--out", png},
       "nvq-cli: map: centre sector 0 is not in 1..1000\n"},
      {{"map", db, "--center", "1001", "--nodes"},
       "nvq-cli: map: centre sector 1001 is not in 1..1000\n"},
      {{"map", db, "--center", "1", "--out", dir.File("map.gif")},
       "nvq-cli: " + dir.File("map.gif") + ": unknown picture type (use .png or .svg)\n"},
      {{"map", db, "--center", "1", "--out", dir.File("png")},
       "nvq-cli: " + dir.File("png") + ": unknown picture type (use .png or .svg)\n"},
      {{"map", db, "--center", "1", "--out", dir.File("none/map.png"), "--nodes"},
       "nvq-cli: " + dir.File("none/map.png") + ": cannot be written: No such file or directory\n"},
      {{"map", dir.File("missing.dtb"), "--center", "1", "--out", png},
       "nvq-cli: " + dir.File("missing.dtb") + ": No such file or directory\n"},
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
  // RunCli is called directly so that the spy file system can be passed in; it makes the write
  // fail without a full disk. The empty output shows that the table waits until the picture is
  // written.
  const int code = RunCli({"map", db, "--center", "1", "--out", png, "--nodes"}, out, err, fs);
  EXPECT_EQ(code, 1);
  EXPECT_EQ(err.str(), "nvq-cli: " + png + ": cannot be written: No space left on device\n");
  EXPECT_EQ(out.str(), "");
}

}  // namespace
}  // namespace nvq
