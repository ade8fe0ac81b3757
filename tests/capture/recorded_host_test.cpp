// The recordings of the game's current server (tests/fixtures/realhost, colour on, lines ending
// CR ESC[0m LF) as the evaluators see them: a session log, a CIM capture, a live stream.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "capture/capture_test_support.h"
#include "capture/live_capture.h"
#include "support/temp_dir.h"

namespace nvq {
namespace {

using test::Capture;
using test::PortOf;
using test::Warps;
using test::WarpsOf;

std::string Recording(const std::string& name) {
  return test::ReadFileBytes(std::string(NVQ_SOURCE_DIR) + "/tests/fixtures/realhost/" + name);
}

// The five recordings are one session, cut where the keys of the next one were typed.
std::string WholeSession() {
  return Recording("sector-display.raw") + Recording("move.raw") + Recording("port-report.raw") +
         Recording("course-plots.raw") + Recording("interrogation-mode.raw");
}

// What the sector displays, the port report and the four courses of the session teach.
void ExpectSessionLearned(Capture& c) {
  EXPECT_EQ(c.u.Sector(901).Explored, 1);
  EXPECT_EQ(WarpsOf(c.u, 901), (Warps{122, 168, 521}));
  EXPECT_EQ(c.u->AreaNameOfSector(901), "Beal-deig");
  EXPECT_EQ(c.u.Sector(122).Explored, 1);
  EXPECT_EQ(c.u->AreaNameOfSector(122), "Beal-deig") << "the unexplored mark is no part of it";
  EXPECT_EQ(WarpsOf(c.u, 122), (Warps{769, 877, 901})) << "courses leave explored sectors be";
  EXPECT_EQ(c.u.Sector(122).HasPort, 1) << "the commerce report";
  const PortRecord port = PortOf(c.u, 122);
  EXPECT_EQ(port.Class, 6) << "BSS";
  EXPECT_EQ(test::Field(port.Amount[0]), -1430);
  EXPECT_EQ(test::Field(port.Amount[1]), 1700);
  EXPECT_EQ(test::Field(port.Amount[2]), 2720);
  EXPECT_EQ(port.Percent[0], 100);
  // Each course's steps from an unexplored sector, the wrapped one's indented tail included.
  const std::vector<std::vector<int>> courses = {
      {877, 413, 451, 770, 648, 3, 4, 811, 182, 999},
      {168, 776, 655, 663, 367, 914, 565, 607, 587, 500},
      {776, 554, 652, 406, 579, 928, 700},
      {663, 939, 76, 250},
  };
  for (const std::vector<int>& course : courses) {
    for (std::size_t i = 0; i + 1 < course.size(); ++i) {
      const Warps warps = WarpsOf(c.u, course[i]);
      EXPECT_NE(std::find(warps.begin(), warps.end(), course[i + 1]), warps.end())
          << course[i] << " > " << course[i + 1];
    }
  }
  EXPECT_EQ(WarpsOf(c.u, 587), (Warps{500}));
}

TEST(RecordedHost, TheSessionLogWithColourStrippedTeachesEveryDisplay) {
  Capture c;
  const LogEvaluationResult result = c.Log(WholeSession(), CaptureOptions{true});
  EXPECT_EQ(result.sectorDisplays, 3);
  EXPECT_EQ(result.portReports, 1);
  EXPECT_EQ(result.courses, 4);
  ExpectSessionLearned(c);
}

TEST(RecordedHost, TheLiveCaptureInSmallPiecesLearnsWhatTheLogEvaluationDoes) {
  const std::string session = WholeSession();
  Capture fromFile;
  fromFile.Log(session, CaptureOptions{true});
  for (const std::size_t piece : {std::size_t{1}, std::size_t{7}, session.size()}) {
    Capture live;
    LiveCapture capture(live.u.store());
    for (std::size_t at = 0; at < session.size(); at += piece) {
      capture.Feed(std::string_view(session).substr(at, piece));
    }
    capture.Finish();
    ExpectSessionLearned(live);
    EXPECT_EQ(live.Database(), fromFile.Database()) << "pieces of " << piece;
  }
}

TEST(RecordedHost, TheInterrogationModeCaptureIsACimReport) {
  // The computer prompt the mode was entered at closes the course recording; its ": " line,
  // the mode's menu and the warp display and port report follow.
  Capture c;
  c.u.Warps(122, {1, 2, 3, 4, 5, 6}, false);
  const CimEvaluationResult result =
      c.Cim(Recording("course-plots.raw") + Recording("interrogation-mode.raw"));
  EXPECT_TRUE(result.reportFound);
  EXPECT_TRUE(CimEvaluationMessages(result).empty())
      << result.invalidSectorLines << " invalid sector lines, " << result.invalidPortLines
      << " invalid port lines";
  EXPECT_EQ(WarpsOf(c.u, 122), (Warps{769, 877, 901}));
  EXPECT_EQ(WarpsOf(c.u, 901), (Warps{122, 168, 521}));
  EXPECT_EQ(c.u.Sector(122).HasPort, 1);
  const PortRecord port = PortOf(c.u, 122);
  EXPECT_EQ(test::Field(port.Amount[0]), -1430);
  EXPECT_EQ(test::Field(port.Amount[2]), 2720);
  EXPECT_EQ(port.Class, 6);
}

TEST(RecordedHost, AComputerPromptWithoutItsColonStartsAReportAtTheColonLine) {
  const std::string prompt =
      "\x1b[35mComputer command [TL=00:00:00]:[122] (\x1b[1;33m?=Help"
      "\x1b[0;35m)? \r\x1b[0m\r\n";
  struct Case {
    const char* name;
    std::string text;
    bool found;
    Warps warps;  // of sector 5
  };
  const std::vector<Case> cases = {
      {"the job's spool",
       test::Lines({"Computer command [TL=xx:xx:xx]:[xxxx] (?=Help)? ", ": ", "   5    6    7", "",
                    ": ", "   5   1000  50%   1000  50%   1000  50%", "", ": ENDINTERROG"}),
       true, Warps{6, 7}},
      {"a coloured prompt", prompt + test::Lines({": ", "   5    6", "", ": ENDINTERROG"}), true,
       Warps{6}},
      {"NUL bytes inside the lines, as older servers sent",
       test::Lines({"Computer command [TL=xx:xx:xx]:[xxxx] (?=Help)? : "}) +
           std::string("   5 \0   6\0\n\n: \n   5   1000  50%\0   1000  50%   1000  50%\n\n", 59),
       true, Warps{6}},
      {"no colon line: a prompt and a command", prompt + test::Lines({"F", "   5    6"}), false,
       Warps{}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    Capture c;
    const CimEvaluationResult result = c.Cim(k.text);
    EXPECT_EQ(result.reportFound, k.found);
    EXPECT_EQ(WarpsOf(c.u, 5), k.warps);
    EXPECT_TRUE(CimEvaluationMessages(result).empty() || !k.found);
  }
}

}  // namespace
}  // namespace nvq
