/*
 * Checks the evaluation of captured text against universes built from fixed seeds, where the right
 * answer is known. A generator renders a universe as a session or as a CIM report, a Capture
 * evaluates that text into a store, and the tests compare the stored sectors, ports and areas with
 * the universe. The facts returned with a session tell which sectors it displayed, traded in or
 * only plotted courses through, and so how much may be expected of each. The last test is separate
 * and covers how the file mask for logs is built.
 */
#include <gtest/gtest.h>

#include "support/temp_dir.h"

#include <algorithm>
#include <string>

#include "capture/capture_test_support.h"
#include "capture/capture_wildcard.h"
#include "support/session_generator.h"

namespace nvq {
namespace {

using bench::GeneratedUniverse;
using test::Capture;
using test::PortOf;

// The generator hands over its text in pieces, which are joined here. A caller that needs only the
// text leaves facts null.
std::string Session(const GeneratedUniverse& u, bench::SessionOptions options,
                    bench::SessionFacts* facts = nullptr) {
  std::string text;
  const bench::SessionFacts shown =
      bench::WriteSession(u, options, [&](std::string_view piece) { text += piece; });
  if (facts != nullptr) *facts = shown;
  return text;
}

// Zero marks an unused slot of the fixed array. Dropping those and keeping the order lets the
// result be compared directly with the generator's list.
std::vector<std::uint16_t> StoredWarps(Capture& capture, int s) {
  const SectorRecord rec = capture.u.Sector(s);
  std::vector<std::uint16_t> warps;
  for (std::uint16_t w : rec.Warps) {
    if (w != 0) warps.push_back(w);
  }
  return warps;
}

// A long generated session, evaluated, gives back what its displays showed; in a universe of
// five-digit sectors too.
class GeneratedSessionOfSize : public testing::TestWithParam<int> {};
INSTANTIATE_TEST_SUITE_P(Sizes, GeneratedSessionOfSize, testing::Values(5000, 30000));

TEST_P(GeneratedSessionOfSize, EvaluatesToTheUniverseItShows) {
  const int sectors = GetParam();
  const GeneratedUniverse u = bench::GenerateUniverse(11, sectors);
  bench::SessionFacts facts;
  const std::string text = Session(u, {11, 0, 1500, false, false}, &facts);
  // The second argument comes to 2500 for 5000 sectors and 15000 for 30000.
  Capture capture(sectors, std::max(2000, sectors / 2));
  capture.Log(text);
  if (sectors > 9999) {
    ASSERT_GT(std::count_if(facts.displayed.begin(), facts.displayed.end(),
                            [](int s) { return s > 9999; }),
              100);
  }

  // The loops below would pass without checking anything if the session showed too little.
  ASSERT_GT(facts.displayed.size(), 300u);
  ASSERT_GT(facts.traded.size(), 50u);
  for (int s : facts.displayed) {
    EXPECT_EQ(capture.u.Sector(s).Explored, 1) << s;
    EXPECT_EQ(StoredWarps(capture, s), u.warps[s]) << "sector " << s;
    const std::string& area = u.areas[s];
    EXPECT_EQ(capture.u->AreaNameOfSector(s), area.empty() ? "uncharted space" : area) << s;
    if (u.ports[s]) {
      EXPECT_EQ(PortOf(capture.u, s).Class, u.ports[s]->portClass) << s;
    } else {
      EXPECT_EQ(capture.u->PortOfSector(s), 0) << s;
    }
  }
  // A traded sector must have a port in the universe, as its entry is dereferenced without a test.
  for (int s : facts.traded) {
    const PortRecord port = PortOf(capture.u, s);
    EXPECT_EQ(capture.u.Sector(s).HasPort, 1) << s;
    for (std::size_t j = 0; j < 3; ++j) {
      EXPECT_EQ(test::Field(port.Amount[j]), u.ports[s]->amount[j]) << s;
      EXPECT_EQ(port.Percent[j], u.ports[s]->percent[j]) << s;
    }
  }
  // Steps of plotted courses through sectors never displayed are real warps of theirs.
  int learnt = 0;
  // A displayed sector has its full warp list checked above. One merely passed through may know
  // only some of its warps, so each is looked up in the universe instead of comparing lists.
  for (int s : facts.coursed) {
    if (facts.displayed.count(s) != 0) continue;
    for (std::uint16_t w : StoredWarps(capture, s)) {
      EXPECT_TRUE(std::count(u.warps[s].begin(), u.warps[s].end(), w) == 1) << s << " > " << w;
      ++learnt;
    }
  }
  EXPECT_GT(learnt, 100);
  EXPECT_NE(text.find("\n("), std::string::npos) << "some course is continued with a \"(\"";
}

TEST(GeneratedSession, ARawCaptureStrippedEqualsItsPlainTwin) {
  const GeneratedUniverse u = bench::GenerateUniverse(5, 2000);
  const std::string plain = Session(u, {5, 0, 400, false, false});
  const std::string raw = Session(u, {5, 0, 400, true, true});
  // Without escape and backspace characters in the raw text, stripping would have nothing to do.
  ASSERT_NE(raw.find('\x1b'), std::string::npos);
  ASSERT_NE(raw.find('\b'), std::string::npos);
  Capture fromPlain(2000, 1000);
  fromPlain.Log(plain);
  Capture fromRaw(2000, 1000);
  fromRaw.Log(raw, CaptureOptions{true});
  EXPECT_EQ(fromRaw.Database(), fromPlain.Database());
  EXPECT_GT(fromPlain.u->AreaCount(), 0);

  // The same raw text without the option yields no port and no area, so the equality above does
  // depend on stripping.
  Capture unstripped(2000, 1000);
  unstripped.Log(raw);
  EXPECT_EQ(unstripped.u->PortCount(), 0);
  EXPECT_EQ(unstripped.u->AreaCount(), 0);
}

// In a universe of five-digit sectors the report holds lines in the columns and wider ones.
TEST_P(GeneratedSessionOfSize, ACimReportGivesEveryListedSectorAndPort) {
  // The size 5000 is replaced by 1000 here, while 30000 is kept for the wider lines.
  const int sectors = GetParam() == 5000 ? 1000 : GetParam();
  const GeneratedUniverse u = bench::GenerateUniverse(8, sectors);
  std::string text;
  bench::WriteCimReport(u, {8, 0.5, 0, false, false},
                        [&](std::string_view piece) { text += piece; });
  Capture capture(sectors, sectors);
  const CimEvaluationResult result = capture.Cim(text);
  EXPECT_TRUE(CimEvaluationMessages(result).empty());
  int listed = 0;
  for (int s = 1; s <= sectors; ++s) {
    // A sector the report leaves out stays unexplored and is only missing from the count.
    if (capture.u.Sector(s).Explored == 0) continue;
    ++listed;
    EXPECT_EQ(StoredWarps(capture, s), u.warps[s]) << s;
    EXPECT_EQ(capture.u.Sector(s).HasPort, u.ports[s] ? 1 : 0) << s;
    if (u.ports[s]) {
      EXPECT_EQ(PortOf(capture.u, s).Class, u.ports[s]->portClass) << s;
    }
  }
  // With 1000 sectors, between 401 and 599 must be listed, so neither an empty evaluation nor one
  // that marks every sector passes.
  EXPECT_GT(listed, sectors * 2 / 5);
  EXPECT_LT(listed, sectors * 3 / 5);
}

TEST(CaptureWildcard, PutsTheLogDirectoryBeforeTheMask) {
  test::TempDir dir;
  FileSystem& fs = RealFileSystem();
  EXPECT_EQ(CaptureWildcard("", "/home/pilot/", fs), "/home/pilot/*.log");
  EXPECT_EQ(CaptureWildcard("", "/home/pilot", fs), "/home/pilot/*.log");
  EXPECT_EQ(CaptureWildcard("captures/", "/home/pilot/", fs), "captures/*.log");
  EXPECT_EQ(CaptureWildcard("/nonexistent/game", "/home/pilot/", fs), "/nonexistent/game*.log")
      << "a text that names no directory is a prefix of the names";
  const std::string logs = dir.path() + "logs";
  // The directory must exist before the call: the same kind of text without a directory behind it
  // is taken as a name prefix, as in the case above.
  fs.CreateDirectories(logs);
  EXPECT_EQ(CaptureWildcard(logs, "/home/pilot/", fs), logs + "/*.log")
      << "a directory named without its trailing slash";
}

}  // namespace
}  // namespace nvq
