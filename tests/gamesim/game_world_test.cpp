/*
 * Checks the worlds the game simulator plays in: generating them from a seed, finding shortest
 * paths, printing a path as screen lines and loading a world from a database file. Distances and
 * NumbersOf are the tests' own yardsticks. The first gives hop counts against which connectivity
 * and path lengths are checked, and the second turns printed course text back into sector numbers
 * for comparison with the path that went in. No state passes between tests; each generates its
 * world from a seed or saves one to a temporary directory.
 */
#include "gamesim/game_world.h"

#include <gtest/gtest.h>

#include <deque>

#include "gamesim/course_display.h"
#include "support/temp_dir.h"
#include "support/universe_fixture.h"
#include "universe/database_file.h"

namespace nvq {
namespace {

// Every sector reachable from sector 1 by breadth-first search, with its distance.
std::vector<int> Distances(const GameWorld& world, int from) {
  // Sectors count from 1, so slot 0 stays unused. A value of -1 means not reached, and it doubles
  // as the not yet visited mark of the search.
  std::vector<int> distance(static_cast<std::size_t>(world.sectorCount) + 1, -1);
  std::deque<int> queue{from};
  distance[static_cast<std::size_t>(from)] = 0;
  while (!queue.empty()) {
    const int s = queue.front();
    queue.pop_front();
    for (const int w : world.warps[static_cast<std::size_t>(s)]) {
      // The first visit is by a shortest route, so later ones are dropped. This also ends the
      // search when warps form loops.
      if (distance[static_cast<std::size_t>(w)] >= 0) continue;
      distance[static_cast<std::size_t>(w)] = distance[static_cast<std::size_t>(s)] + 1;
      queue.push_back(w);
    }
  }
  return distance;
}

TEST(GameWorldTest, GeneratedUniverseIsConnectedAndRepeatable) {
  const GameWorld world = GenerateWorld(7, 1000);
  ASSERT_EQ(world.sectorCount, 1000);
  const std::vector<int> distance = Distances(world, 1);
  int deadEnds = 0;
  int oneWay = 0;
  for (int s = 1; s <= world.sectorCount; ++s) {
    const auto& warps = world.warps[static_cast<std::size_t>(s)];
    EXPECT_GE(distance[static_cast<std::size_t>(s)], 0) << s;
    EXPECT_GE(warps.size(), 1u) << s;
    EXPECT_LE(warps.size(), 6u) << s;
    // A dead end is a sector with a single outgoing warp, whatever leads into it.
    if (warps.size() == 1) ++deadEnds;
    for (const int w : warps) {
      const auto& back = world.warps[static_cast<std::size_t>(w)];
      // Counts each warp from s to w that has no warp from w back to s.
      if (std::find(back.begin(), back.end(), s) == back.end()) ++oneWay;
    }
  }
  // These are lower bounds only: the map must have a fair number of both kinds, but the exact
  // counts may change with the generator.
  EXPECT_GT(deadEnds, 10);
  EXPECT_GT(oneWay, 10);
  EXPECT_EQ(GenerateWorld(7, 1000).warps, world.warps);
  EXPECT_NE(GenerateWorld(8, 1000).warps, world.warps);
}

TEST(GameWorldTest, ShortestPathsAreShortestAndFollowWarps) {
  const GameWorld world = GenerateWorld(3, 500);
  for (const int from : {1, 17, 250, 499}) {
    const std::vector<int> distance = Distances(world, from);
    // The step of 37 samples 14 destinations, 1 to 482. When from and to are both 1, the distance
    // is 0 and the path must hold that one sector.
    for (int to = 1; to <= world.sectorCount; to += 37) {
      const std::vector<std::uint16_t> path = world.ShortestPath(from, to);
      // A path lists both of its ends, so it has one more entry than hops. The test stops here on
      // a mismatch, since front and back need a path that is not empty.
      ASSERT_EQ(path.size(), static_cast<std::size_t>(distance[static_cast<std::size_t>(to)] + 1))
          << from << " > " << to;
      EXPECT_EQ(path.front(), from);
      EXPECT_EQ(path.back(), to);
      for (std::size_t i = 0; i + 1 < path.size(); ++i) {
        const auto& warps = world.warps[path[i]];
        EXPECT_NE(std::find(warps.begin(), warps.end(), path[i + 1]), warps.end());
      }
    }
  }
  // Sector 10 becomes a place one can leave but not enter: every warp to it is erased and it keeps
  // a single warp to 1. So 1 to 10 has no path, while 10 to 1 is a path of two sectors. Sector 11
  // lies past the last one and also gives an empty path.
  GameWorld island = GenerateWorld(1, 10);
  island.warps[10] = {};
  for (auto& warps : island.warps) std::erase(warps, 10);
  island.warps[10] = {1};
  EXPECT_TRUE(island.ShortestPath(1, 10).empty());
  EXPECT_EQ(island.ShortestPath(10, 1).size(), 2u);
  EXPECT_TRUE(island.ShortestPath(1, 11).empty());
}

// The sector numbers of a course joined from its screen lines, as the program reads them.
std::vector<std::uint16_t> NumbersOf(const std::string& joined) {
  std::vector<std::uint16_t> numbers;
  std::string digits;
  // The added space ends the last number, which would otherwise stay in digits. For example, "(12)
  // > 7" gives 12 and 7.
  for (const char ch : joined + " ") {
    if (ch >= '0' && ch <= '9') {
      digits += ch;
    } else if (!digits.empty()) {
      numbers.push_back(static_cast<std::uint16_t>(std::stoi(digits)));
      digits.clear();
    }
  }
  return numbers;
}

TEST(GameWorldTest, LongCoursesWrapAtEightyColumnsInBothStyles) {
  GameWorld world = GenerateWorld(1, 5000);
  std::vector<std::uint16_t> path;
  // Thirty sectors, 4990 down to 4961, make 29 hops. Their digits alone take 120 characters, so
  // the course cannot fit on one line.
  for (int s = 4990; s > 4960; --s) path.push_back(static_cast<std::uint16_t>(s));
  // Both flags are set by hand because the checks below need one unexplored sector, shown in
  // parentheses, and one explored sector, shown bare.
  world.explored[4980] = false;
  world.explored[4981] = true;
  for (const CourseWrap wrap : {CourseWrap::kBeforeSector, CourseWrap::kBeforeArrow}) {
    const std::vector<std::string> lines = CourseLines(world, path, wrap);
    ASSERT_GE(lines.size(), 2u);
    std::string joined;
    for (std::size_t i = 0; i < lines.size(); ++i) {
      EXPECT_LE(lines[i].size(), kCourseLineWidth) << lines[i];
      if (i > 0) {
        const char first = lines[i][0];
        // In one style the arrow moves down to open the next line. In the other it stays at the
        // end of the line before, and the next line opens with a sector, perhaps in parentheses.
        if (wrap == CourseWrap::kBeforeArrow) {
          EXPECT_EQ(first, '>') << lines[i];
        } else {
          EXPECT_TRUE(first == '(' || (first >= '0' && first <= '9')) << lines[i];
          EXPECT_TRUE(lines[i - 1].ends_with(" >")) << lines[i - 1];
        }
      }
      joined += lines[i];
    }
    // The lines were joined with nothing between them, so an arrow lost at a break would run two
    // numbers together and fail here.
    EXPECT_EQ(NumbersOf(joined), path);
    EXPECT_NE(joined.find("(4980)"), std::string::npos);
    EXPECT_EQ(joined.find("(4981)"), std::string::npos);
  }
  EXPECT_EQ(CourseHeading(path),
            "The shortest path (29 hops, 29 turns) from sector 4990 to sector 4961 is:");
  EXPECT_EQ(CourseLines(world, {12}, CourseWrap::kBeforeSector).size(), 1u);
}

TEST(GameWorldTest, DatabaseFileIsTheHostsTruth) {
  test::Universe universe(1000, 1000);
  universe.Warps(1, {2, 3});
  // The false marks sector 2 as not explored although its warp is known. Loading must keep these
  // two facts apart.
  universe.Warps(2, {1}, false);
  universe.Warps(3, {1, 2});
  test::TempDir dir;
  ASSERT_TRUE(SaveDatabase(RealFileSystem(), dir.File("world.dtb"), universe.store()).ok());
  std::string error;
  const std::optional<GameWorld> world = LoadWorld(RealFileSystem(), dir.File("world.dtb"), error);
  ASSERT_TRUE(world) << error;
  EXPECT_EQ(world->sectorCount, 1000);
  EXPECT_EQ(world->warps[1], (std::vector<std::uint16_t>{2, 3}));
  EXPECT_EQ(world->warps[2], (std::vector<std::uint16_t>{1}));
  EXPECT_TRUE(world->explored[1]);
  EXPECT_FALSE(world->explored[2]);
  // Sector 2 has no warp to 3, so the path is 2, 1, 3.
  EXPECT_EQ(world->ShortestPath(2, 3).size(), 3u);
  EXPECT_FALSE(LoadWorld(RealFileSystem(), dir.File("missing.dtb"), error));
  EXPECT_EQ(error, "cannot open " + dir.File("missing.dtb"));
}

}  // namespace
}  // namespace nvq
