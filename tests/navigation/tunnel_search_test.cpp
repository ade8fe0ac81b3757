/*
 * Builds small universes warp by warp and checks which tunnels the search finds, how their lines
 * read and in what order they stand in the table. The search starts from dead ends, sectors with a
 * single warp, and follows the corridor until it opens out; a line prints that way in reverse,
 * from the open end to the dead end. Feedback objects receive the progress of a search, silently
 * in the tests about tunnels and recorded in the one about progress.
 */
#include "navigation/tunnel_search.h"

#include <gtest/gtest.h>

#include <set>

#include "support/universe_fixture.h"

namespace nvq {
namespace {

using test::Universe;

TunnelSearchOptions MinDepth(int depth, bool knownOnly = false) {
  return TunnelSearchOptions{knownOnly, depth};
}

// Each call searches into a fresh table, so a test can change the universe and search again
// without old lines mixing in. The table counts its lines from 1.
std::vector<std::string> Tunnels(Universe& u, const TunnelSearchOptions& options = {}) {
  TunnelTable table;
  SilentFeedback feedback;
  SearchTunnels(u.store(), table, options, feedback);
  std::vector<std::string> lines;
  for (int k = 1; k <= table.TunnelCount(); ++k) lines.push_back(table.LineText(k));
  return lines;
}

// One mark per cell of the line's text: 'e' for an explored sector's attribute, 'u' otherwise.
std::string Marks(const TunnelLine& line) {
  std::string marks;
  // The length comes from the text and not from the line's cells, so unused cells after the end
  // get no mark.
  const std::size_t length = TunnelLineText(line).size();
  for (std::size_t c = 0; c < length; ++c) {
    marks += CellAttribute(line[c]) == kUnexploredAttribute ? 'u' : 'e';
  }
  return marks;
}

using Lines = std::vector<std::string>;

TEST(SearchTunnels, TwoWayDeadEndBackThroughItsCorridor) {
  Universe u(1000, 1000);
  u.Warps(10, {11});
  u.Warps(11, {10, 12});
  u.Warps(12, {11, 13, 14});
  u.Warps(13, {12});
  u.Warps(14, {12});
  u.Warps(20, {21, 22});  // two warps: no dead end
  // The default minimum depth is more than 2: the tunnels from 13 and 14, two sectors each, are
  // missing here and appear below.
  EXPECT_EQ(Tunnels(u), Lines{"-->   12 ->   11 ->   10"});
  // 13 and 14 open out at once: depth 2. Of equally explored tunnels the last found is first.
  EXPECT_EQ(Tunnels(u, MinDepth(2)),
            (Lines{"-->   12 ->   14", "-->   12 ->   13", "-->   12 ->   11 ->   10"}));
}

TEST(SearchTunnels, TwoWayDeadEndNamesASectorLeadingIntoItWhenExplored) {
  Universe u(1000, 1000);
  u.Warps(30, {31});
  u.Warps(31, {30, 32, 33});
  u.Warps(35, {30, 36});
  // 35 leads into 30 but 30 has no warp to it, so it is no part of the corridor and is named after
  // the dead end. Once 30 is unexplored, the same line comes without this addition.
  EXPECT_EQ(Tunnels(u, MinDepth(2)), Lines{"-->   31 ->   30 <-(   35)"});
  u.Warps(30, {31}, /*explored=*/false);
  EXPECT_EQ(Tunnels(u, MinDepth(2)), Lines{"-->   31 ->   30"});
}

TEST(SearchTunnels, OneWayDeadEndIsEnteredFromTheSectorLeadingIntoIt) {
  Universe u(1000, 1000);
  u.Warps(40, {41});  // 41 has no warp back
  u.Warps(41, {42, 43, 44});
  u.Warps(45, {40, 46});
  u.Warps(46, {45, 47, 48});
  // As 41 has no way back, the tunnel runs through 45, which does lead into 40, and opens out at
  // 46 with its three warps. The closing arrow stands for the one-way warp out of 40.
  EXPECT_EQ(Tunnels(u), Lines{"-->   46 ->   45 ->   40 ->"});

  u.Warps(45, {40, 46}, /*explored=*/false);
  TunnelTable table;
  SilentFeedback feedback;
  SearchTunnels(u.store(), table, {}, feedback);
  ASSERT_EQ(table.TunnelCount(), 1);
  // The sector leading in takes the dead end's attribute, whatever its own state.
  EXPECT_EQ(Marks(table.Line(1)),
            "eeeeeeee"
            "eeeeeeee"
            "eeeeeeeeeee");

  u.Warps(40, {41}, /*explored=*/false);
  EXPECT_EQ(Tunnels(u, MinDepth(1)), Lines{}) << "unexplored one-way dead end";
  // 40 is made explored again first, so that the empty result below comes from 45 no longer
  // leading into it.
  u.Warps(40, {41});
  u.Warps(45, {46, 47});
  EXPECT_EQ(Tunnels(u, MinDepth(1)), Lines{}) << "no sector leads into it";
}

TEST(SearchTunnels, CorridorWhoseOnlyWarpLeadsBackEndsAfterIt) {
  Universe u(1000, 1000);
  u.Warps(50, {51});
  u.Warps(51, {50});
  EXPECT_EQ(Tunnels(u), Lines{});
  // Each of the two sectors is a dead end for the search, so the same pair is listed once from
  // either side. At two sectors both stay below the default depth.
  EXPECT_EQ(Tunnels(u, MinDepth(2)), (Lines{"-->   50 ->   51", "-->   51 ->   50"}));
}

TEST(SearchTunnels, ASectorWhoseTwoWarpsBothLeadOnIsWhereTheTunnelOpensOut) {
  Universe u(1000, 1000);
  u.Warps(60, {61});
  u.Warps(61, {60, 62});
  // With two warps 62 looks like another corridor sector, but a corridor needs one warp back and
  // one onwards. Here both lead on, so the tunnel ends with 62.
  u.Warps(62, {63, 64});  // no warp back to 61
  EXPECT_EQ(Tunnels(u), Lines{"-->   62 ->   61 ->   60"});
}

TEST(SearchTunnels, KnownOnlyAndExploredTunnelsFirst) {
  Universe u(1000, 1000);
  u.Warps(70, {71}, /*explored=*/false);
  u.Warps(71, {70, 72, 73});
  u.Warps(80, {81});
  u.Warps(81, {80, 82}, /*explored=*/false);
  u.Warps(82, {81, 83, 84});
  u.Warps(90, {91});
  u.Warps(91, {90, 92, 93});

  TunnelTable table;
  SilentFeedback feedback;
  // Known-only looks at the dead end: 70 is unexplored and its tunnel is dropped, while 80 is
  // explored and its tunnel stays although 81 in the middle is not.
  SearchTunnels(u.store(), table, MinDepth(2, /*knownOnly=*/true), feedback);
  ASSERT_EQ(table.TunnelCount(), 2);
  EXPECT_EQ(table.LineText(1), "-->   91 ->   90");
  EXPECT_EQ(table.LineText(2), "-->   82 ->   81 ->   80");
  EXPECT_EQ(Marks(table.Line(2)),
            "eeeeeeee"
            "uuuuuuuu"
            "eeeeeeee");

  // 91 -> 90 is explored throughout and comes first although its dead end has the highest number.
  // The other two each contain an unexplored sector and follow in the order of their dead ends, 70
  // before 80.
  EXPECT_EQ(Tunnels(u, MinDepth(2)),
            (Lines{"-->   91 ->   90", "-->   71 ->   70", "-->   82 ->   81 ->   80"}));
}

TEST(SearchTunnels, LongChainIsCutAtItsOpenEnd) {
  Universe u(1000, 1000);
  u.Warps(100, {101});
  for (std::uint16_t s = 101; s < 110; ++s) {
    u.Warps(s, {static_cast<std::uint16_t>(s - 1), static_cast<std::uint16_t>(s + 1)});
  }
  u.Warps(110, {109, 111, 112});
  // The chain has eleven sectors, 100 to 110, but a line holds six. The sectors next to the dead
  // end are kept and 106 to 110 are left out.
  EXPECT_EQ(Tunnels(u), Lines{"-->  105 ->  104 ->  103 ->  102 ->  101 ->  100"});
  u.Warps(120, {100, 121});
  // The sector leading into 100 takes up room as well, so one sector less of the chain fits: 104
  // instead of 105 begins the line.
  EXPECT_EQ(Tunnels(u), Lines{"-->  104 ->  103 ->  102 ->  101 ->  100 <-(  120)"});
}

TEST(SearchTunnels, BeyondThreeHundredTunnelsUnexploredLinesGiveWay) {
  // Dead ends 1..303, six to a junction 401..451; 5 and 7 are unexplored.
  Universe u(1000, 1000);
  for (std::uint16_t d = 1; d <= 303; ++d) {
    // Dead end 300 gets 400 + 299 / 6 + 1 = 450, and 301 to 303 share the last junction, 451. With
    // at least three warps each junction opens out at once, so these tunnels have a depth of 2.
    const auto hub = static_cast<std::uint16_t>(400 + (d - 1) / 6 + 1);
    u.Warps(d, {hub}, /*explored=*/d != 5 && d != 7);
    u.Append(hub, d);
  }
  const Lines lines = Tunnels(u, MinDepth(2));
  ASSERT_EQ(lines.size(), 300u);
  // After dead end 300 the table is full with 298 explored tunnels and two unexplored ones. 301
  // and 302 take the places of 5 and 7, and 303 finds no line left to replace. The newcomers do
  // not go to the front, so 300 is still first.
  EXPECT_EQ(lines.front(), "-->  450 ->  300");
  std::set<int> deadEnds;
  // The last five characters are the right-aligned number of the dead end; stoi skips the blanks
  // before it.
  for (const std::string& line : lines) deadEnds.insert(std::stoi(line.substr(line.size() - 5)));
  std::set<int> expected;
  for (int d = 1; d <= 302; ++d) {
    if (d != 5 && d != 7) expected.insert(d);
  }
  EXPECT_EQ(deadEnds, expected);
}

// Keeps what the search tells its progress box. The box writes into the record by reference and is
// destroyed by the search, so the record belongs to this object, which must outlive the box.
class RecordingFeedback final : public OperationFeedback {
 public:
  struct Record {
    std::string text;
    double total = 0;
    std::vector<double> positions;
    bool removed = false;
  };
  std::unique_ptr<ProgressBox> NewProgressBox(std::string_view text, double total) override {
    record.text = text;
    record.total = total;
    return std::make_unique<Box>(record);
  }
  std::unique_ptr<StatusBox> NewStatusBox(std::string_view) override { return nullptr; }
  Record record;

 private:
  class Box final : public ProgressBox {
   public:
    explicit Box(Record& r) : r_(r) {}
    // The destructor is the sign that the box has been taken away, so removed stays false for as
    // long as the search holds on to it.
    ~Box() override { r_.removed = true; }
    void SetTotal(double total) override { r_.total = total; }
    void Update(double position) override { r_.positions.push_back(position); }

   private:
    Record& r_;
  };
};

TEST(SearchTunnels, ShowsProgressEveryHundredSectors) {
  Universe u(1000, 1000);
  TunnelTable table;
  RecordingFeedback feedback;
  SearchTunnels(u.store(), table, {}, feedback);
  EXPECT_EQ(feedback.record.text, "\x03Searching for tunnels...");
  EXPECT_EQ(feedback.record.total, 1000);
  // With 1000 sectors there are ten reports, and the last equals the total, so the bar ends full.
  EXPECT_EQ(feedback.record.positions,
            (std::vector<double>{100, 200, 300, 400, 500, 600, 700, 800, 900, 1000}));
  EXPECT_TRUE(feedback.record.removed);
}

TEST(TunnelSearchOptions, TakenFromTheSetup) {
  Options options;
  options.OptionFlags = kOptKnownTunnelsOnly | kOptDatabaseAutoLoad;
  options.MinTunnelDepth = 7;
  const TunnelSearchOptions taken = TunnelSearchOptionsOf(options);
  EXPECT_TRUE(taken.knownTunnelsOnly);
  EXPECT_EQ(taken.MinTunnelDepth, 7);
  // The unrelated flag stays set, so this shows that the option follows its own bit and not merely
  // flags that are not zero.
  options.OptionFlags = kOptDatabaseAutoLoad;
  EXPECT_FALSE(TunnelSearchOptionsOf(options).knownTunnelsOnly);
}

}  // namespace
}  // namespace nvq
