/*
 * Feeds short session logs to the log evaluator and checks what ends up in the universe database:
 * explored marks, areas, warps, ports and course steps. Most tests build a fresh Capture, which
 * holds a universe, an in-memory file system and a feedback recorder, pass text to its Log method
 * and read the universe back; a second Log on the same Capture adds to what the first one stored.
 * Sector displays, trade reports and courses each consume a run of lines, so many tests place one
 * display right after another to pin down which line the first gives up and which it swallows. The
 * later tests call EvaluateLogFile directly to observe progress, read errors, file opening and the
 * closing messages.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "capture/capture_test_support.h"
#include "capture/log_displays.h"
#include "capture/recording_feedback.h"
#include "support/seeded_random.h"
#include "support/spy_file_system.h"
#include "support/temp_dir.h"
#include "universe/text_helpers.h"

namespace nvq {
namespace {

using test::Capture;
using test::Lines;
using test::PortOf;
using test::Warps;
using test::WarpsOf;

// The sector number stands in the last pair of brackets and the typed "P" ends the line. Both
// matter: a prompt that loses its "P" starts no trade report, and the first pair of brackets holds
// the time instead of the sector.
constexpr const char* kPrompt12 = "Command [TL=00:10:00]:[12] (?=Help)? : P";
// The figures are looked for below this line, so a report without it stores nothing.
constexpr const char* kRule = " -----     ------  ------- -------- -------";

// A port trade report of the sector in the prompt, with rows as the game prints them.
std::string TradeReport(const std::string& prompt,
                        const std::string& fuel = "Buying    2430    100%",
                        const std::string& organics = "Selling   1910     86%",
                        const std::string& equipment = "Selling    950      7%") {
  // Line positions count here: the choice line is the sixth after the prompt, the last place where
  // the evaluator still accepts it. Columns count too: each goods name is padded to 11 characters,
  // which puts the first letter of the status in column 12, where "B" is told from other letters.
  return Lines({prompt, "Docking at Amber Depot.", "", " T  Trade goods at this port",
                " Q  Leave the port", "", "Enter your choice [T] ? T", "",
                " Items     Status  Trading % of max OnBoard", kRule,
                "Fuel Ore   " + fuel + "       0", "Organics   " + organics + "       0",
                "Equipment  " + equipment + "       0"});
}

TEST(LogSectorDisplay, MarksTheSectorExploredAndFilesItUnderItsArea) {
  // The area is compared just when one is expected; otherwise the test requires that no area was
  // created at all.
  struct Case {
    const char* line;
    int sector;
    bool explored;
    const char* area;  // "" for none
  };
  // The closing dot and the "(unexplored)" mark are not part of the area name, and "uncharted
  // space" creates no area. A name is cut after 30 characters. A sector outside 1 to 1000, a
  // character the filter refuses or a heading that doesn't match exactly leaves the database
  // untouched.
  const std::vector<Case> cases = {
      {"Sector  : 12 in Meridian Belt.", 12, true, "Meridian Belt"},
      {"Sector  : 12 in uncharted space.", 12, true, ""},
      {"Sector  : 12 in Meridian Belt (unexplored).", 12, true, "Meridian Belt"},
      {"Sector  : 12 in uncharted space (unexplored).", 12, true, ""},
      {"Sector  : 12", 12, true, ""},
      {"Sector  : 12 in An area with a name of more than thirty.", 12, true,
       "An area with a name of more th"},
      {"Sector  : 1000 in Edge.", 1000, true, "Edge"},
      {"Sector  :  12 in Meridian Belt.", 12, false, ""},  // the number text is empty
      {"Sector  : 1001 in Meridian Belt.", 1001, false, ""},
      {"Sector  : 0 in Meridian Belt.", 0, false, ""},
      {"Sector  : 12 in Meridian $ Belt.", 12, false, ""},  // refused by the filter
      {"\x1b[32mSector  : 12 in Meridian Belt.", 12, false, ""},
      {"Sector  : 12 in Meridian Belt.\x1b[0m", 12, false, ""},
      {"sector  : 12 in Meridian Belt.", 12, false, ""},
  };
  for (const Case& c : cases) {
    // A new universe for each line keeps the area count at 0 or 1, whatever the earlier cases
    // stored.
    Capture capture;
    capture.Log(Lines({c.line}));
    EXPECT_EQ(capture.u.Sector(c.sector).Explored, c.explored ? 1 : 0) << c.line;
    const std::string area = c.area;
    EXPECT_EQ(capture.u->AreaCount(), area.empty() ? 0 : 1) << c.line;
    if (!area.empty()) {
      EXPECT_EQ(capture.u->AreaNameOfSector(c.sector), area) << c.line;
    }
  }
}

TEST(LogSectorDisplay, StoresTheListedWarpsInOrder) {
  // The slots are filled from the left without gaps, and the list stops at six warps. Slots that
  // the line doesn't fill keep their earlier value, shown here by the nines.
  const std::vector<std::pair<const char*, Warps>> cases = {
      {"Warps to Sector(s) :  2 - (3) - 45", {2, 3, 45, 9, 9, 9}},
      {"Warps to Sector(s) : 7", {7, 9, 9, 9, 9, 9}},
      {"Warps to Sector(s) :  (1) - (2) - 3 - 4 - 5 - 6 - 7 - 8", {1, 2, 3, 4, 5, 6}},
      // A number that names no sector takes no slot.
      {"Warps to Sector(s) :  2 - 1001 - 5", {2, 5, 9, 9, 9, 9}},
      {"Warps to Sector(s) :  2 - x - 5", {2, 5, 9, 9, 9, 9}},
      {"Warps to Sector(s) :  x - 31 - 32", {31, 32, 9, 9, 9, 9}},
      {"Warps to Sector(s) :  2 - 0 - (1001) - 3", {2, 3, 9, 9, 9, 9}},
      {"Warps to Sector(s) :  (1) - x - 3 - 4 - 5 - 6 - 7 - 8", {1, 3, 4, 5, 6, 7}},
      {"Warps to Sector(s) :", {9, 9, 9, 9, 9, 9}},
      // "-5" is taken as separator, and the empty number after it takes no slot.
      {"Warps to Sector(s) :  2 -5 - 6", {2, 6, 9, 9, 9, 9}},
  };
  for (const auto& [line, warps] : cases) {
    Capture capture;
    // Seeding with 9 tells a slot that was left alone from one that was cleared to 0.
    capture.u.Warps(12, {9, 9, 9, 9, 9, 9}, false);
    capture.Log(Lines({"Sector  : 12 in uncharted space.", line}));
    EXPECT_EQ(WarpsOf(capture.u, 12), warps) << line;
    EXPECT_EQ(capture.u.Sector(12).Explored, 1);
  }
}

// The warp list as its definition reads it: the text apart at each blank, two characters of
// separator passed over after each, parentheses taken off, each number as TextToInt reads it.
Warps WarpsAsDefined(std::string_view line, Warps warps, long sectorCount) {
  // The heading up to its colon has 20 characters and one blank follows it, so the list begins at
  // offset 21. A shorter line gives an empty list, which also keeps substr from throwing. The
  // second blank, present in most lists, is taken off next.
  std::string_view text = line.size() > 21 ? line.substr(21) : std::string_view();
  if (text.starts_with(' ')) text.remove_prefix(1);
  std::size_t slot = 0;
  // The bound includes text.size(), where substr still returns an empty view. In "2 -5 - 6" the
  // first number ends at offset 1, so reading resumes at 4, past "-5". The blank there gives an
  // empty number, and the next start is 7, where "6" is read.
  for (std::size_t at = 0; at <= text.size();) {
    const std::size_t blank = std::min(text.find(' ', at), text.size());
    std::string_view number = text.substr(at, blank - at);
    if (number.starts_with('(')) number.remove_prefix(1);
    if (number.ends_with(')')) number.remove_suffix(1);
    const int warp = TextToInt(number);
    // The slot index advances for accepted numbers alone, so a bad number leaves no gap. Once six
    // are stored the rest of the text is walked without effect.
    if (slot < kWarpSlots && warp >= 1 && warp <= sectorCount) {
      warps[slot++] = static_cast<std::uint16_t>(warp);
    }
    // Skips the blank and the two characters after it, whatever they are. When no blank was left,
    // blank equals text.size() and this step ends the loop.
    at = blank + 3;
  }
  return warps;
}

// Compares the evaluator with the plain reading above on 400 generated lists of 0 to 39
// characters. The fixed seed repeats the same lists on each run, and a mismatch stops the test and
// prints its line.
TEST(LogSectorDisplay, ReadsAnyWarpListAsDefined) {
  test::SeededRandom random(21);
  // Digits fill 40 of the 51 places, so that numbers of several digits are frequent while blanks,
  // parentheses and stray signs still break them up in odd spots.
  const std::string alphabet = "0123456789012345678901234567890123456789  ()()---x+";
  for (int i = 0; i < 400; ++i) {
    std::string line = "Warps to Sector(s) :  ";
    const int size = random.Below(40);
    for (int k = 0; k < size; ++k) {
      line += alphabet[static_cast<std::size_t>(random.Below(static_cast<int>(alphabet.size())))];
    }
    Capture capture;
    capture.u.Warps(12, {9, 9, 9, 9, 9, 9}, false);
    capture.Log(Lines({"Sector  : 12 in uncharted space.", line}));
    // The 1000 passed here must equal the sector count of the universe inside Capture, or the two
    // readings would disagree on which numbers are valid.
    ASSERT_EQ(WarpsOf(capture.u, 12), WarpsAsDefined(line, {9, 9, 9, 9, 9, 9}, 1000)) << line;
  }
}

TEST(LogSectorDisplay, RecordsThePortClassWithoutSettingHasPort) {
  Capture capture;
  // Sector 20 gets a port with known amounts beforehand, to show that a "Ports" line changes the
  // class of an existing record and leaves its trade figures as they were.
  capture.u.Port(20, 1, -100, -100, 100);
  capture.Log(
      Lines({"Sector  : 12 in Meridian Belt.", "Ports   : Amber Depot, Class 3 (SBB)",
             "Warps to Sector(s) :  20", "Sector  : 20 in Meridian Belt.",
             "Ports   : Basalt Dock, Class 7 (SSS)", "Warps to Sector(s) :  12",
             "Sector  : 30 in Meridian Belt.", "Ports   : Cobalt Hub", "Warps to Sector(s) :  12",
             "Sector  : 40 in Meridian Belt.", "Ports   : Class", "Warps to Sector(s) :  12"}));
  // Sectors 12, 20 and 40 have a record. Sector 30 has none because its line lacks the word
  // "Class", while "Class" without a digit is enough to create a record of class 0.
  EXPECT_EQ(capture.u->PortCount(), 3);
  EXPECT_EQ(PortOf(capture.u, 12).Class, 3);
  EXPECT_EQ(PortOf(capture.u, 12).Sector, 12);
  EXPECT_EQ(capture.u.Sector(12).HasPort, 0);
  EXPECT_EQ(PortOf(capture.u, 20).Class, 7) << "the existing record is updated";
  EXPECT_EQ(test::Field(PortOf(capture.u, 20).Amount[0]), -100);
  EXPECT_EQ(capture.u->PortOfSector(30), 0) << "no \"Class\": nothing changes";
  EXPECT_EQ(PortOf(capture.u, 40).Class, 0) << "no digit after \"Class\"";
}

TEST(LogSectorDisplay, AFullPortTableLeavesTheNewPortOut) {
  Capture capture;
  // Raising the count to the maximum fills the table without writing any record. The warp list
  // after the "Ports" line must still be stored, so a port that finds no room doesn't end the
  // display.
  ASSERT_TRUE(capture.u->SetPortCount(capture.u->MaxPorts()));
  capture.Log(Lines({"Sector  : 12 in Meridian Belt.", "Ports   : Amber Depot, Class 3 (SBB)",
                     "Warps to Sector(s) :  20"}));
  EXPECT_EQ(capture.u->PortCount(), capture.u->MaxPorts());
  EXPECT_EQ(capture.u->PortOfSector(12), 0);
  EXPECT_EQ(WarpsOf(capture.u, 12), (Warps{20}));
}

TEST(LogSectorDisplay, LooksForTheWarpListWithin20Lines) {
  for (int filler = 17; filler <= 20; ++filler) {
    Capture capture;
    std::string text =
        Lines({"Sector  : 12 in Meridian Belt.", "Ports   : Amber Depot, Class 3 (SBB)"});
    for (int i = 0; i < filler; ++i) text += "Traffic : nobody\n";
    text += Lines({"Warps to Sector(s) :  2 - 3"});
    capture.Log(text);
    const bool found = filler <= 18;  // the Ports line and the filler are read first
    EXPECT_EQ(WarpsOf(capture.u, 12), found ? (Warps{2, 3}) : Warps{}) << filler << " lines";
    EXPECT_EQ(capture.u.Sector(12).Explored, 1);
    EXPECT_EQ(PortOf(capture.u, 12).Class, 3);
    EXPECT_EQ(capture.u->AreaCount(), 1);
  }
}

// Once the empty line has closed the display of sector 12, the warp list below it belongs to no
// sector and is ignored. The next heading starts a new display as usual, which shows that the
// evaluator recovers.
TEST(LogSectorDisplay, EndsAtAnEmptyLineAndSwallowsWhatItReads) {
  Capture capture;
  capture.Log(
      Lines({"Sector  : 12 in Meridian Belt.", "", "Warps to Sector(s) :  2 - 3",
             "Sector  : 13 in Meridian Belt.", "Traffic : nobody", "Warps to Sector(s) :  4"}));
  EXPECT_EQ(WarpsOf(capture.u, 12), Warps{}) << "the empty line ended the display";
  EXPECT_EQ(capture.u.Sector(13).Explored, 1);
  EXPECT_EQ(WarpsOf(capture.u, 13), (Warps{4}));
}

TEST(LogSectorDisplay, EndsAtTheNextSectorDisplayWhichIsThenEvaluated) {
  Capture capture;
  capture.Log(Lines({"Sector  : 5 in Meridian Belt.", "Sector  : 6 in Cobalt Reach.",
                     "Ports   : Amber Depot, Class 5 (SBS)", "Warps to Sector(s) :  4 - 7"}));
  EXPECT_EQ(capture.u.Sector(5).Explored, 1);
  EXPECT_EQ(WarpsOf(capture.u, 5), Warps{}) << "cut off before its warp list";
  EXPECT_EQ(capture.u->PortOfSector(5), 0);
  EXPECT_EQ(capture.u.Sector(6).Explored, 1);
  EXPECT_EQ(capture.u->AreaNameOfSector(6), "Cobalt Reach");
  EXPECT_EQ(WarpsOf(capture.u, 6), (Warps{4, 7}));
  EXPECT_EQ(PortOf(capture.u, 6).Class, 5);

  // The line that ended the display goes through the filter as any other line would.
  Capture refused;
  // The "$" makes the filter refuse the second heading. It still ends the display of sector 5, so
  // the port and warps below it go to neither sector.
  refused.Log(Lines({"Sector  : 5 in Meridian Belt.", "Sector  : 6 in $ Reach.",
                     "Ports   : Amber Depot, Class 5 (SBS)", "Warps to Sector(s) :  4 - 7"}));
  EXPECT_EQ(WarpsOf(refused.u, 5), Warps{});
  EXPECT_EQ(refused.u->PortOfSector(5), 0);
  EXPECT_EQ(refused.u.Sector(6).Explored, 0);
  EXPECT_EQ(WarpsOf(refused.u, 6), Warps{});

  // A chain of cut-off displays ends with the one that has its warps.
  Capture chain;
  chain.Log(Lines({"Sector  : 5", "Sector  : 6", "Sector  : 7", "Warps to Sector(s) :  8"}));
  for (int n : {5, 6, 7}) EXPECT_EQ(chain.u.Sector(n).Explored, 1) << n;
  EXPECT_EQ(WarpsOf(chain.u, 6), Warps{});
  EXPECT_EQ(WarpsOf(chain.u, 7), (Warps{8}));
}

// After 19 filler lines the twentieth line, the last one the display looks at, is the prompt or
// the course heading. If the display swallowed it, the report or course that begins there would be
// lost.
TEST(LogSectorDisplay, LeavesItsLastLineForTheTradeReportAndTheCourse) {
  std::string filler;
  for (int i = 0; i < 19; ++i) filler += "Traffic : nobody\n";
  Capture report;
  report.Log(Lines({"Sector  : 12 in Meridian Belt."}) + filler + TradeReport(kPrompt12));
  EXPECT_EQ(report.u.Sector(12).HasPort, 1);
  EXPECT_EQ(test::Field(PortOf(report.u, 12).Amount[0]), -2430);

  Capture course;
  course.Log(Lines({"Sector  : 12 in Meridian Belt."}) + filler +
             Lines({"The shortest path (2 hops, 4 turns) from sector 30 to sector 32 is:",
                    "30 > 31 > 32"}));
  EXPECT_EQ(WarpsOf(course.u, 30), (Warps{31}));
}

// A bought good is stored as a negative amount and a sold one as a positive amount. The class
// follows from the three signs, so Buying, Selling, Selling gives BSS, which is class 6.
TEST(LogTradeReport, StoresTheTradeFiguresAndTheClassFromThem) {
  Capture capture;
  capture.Log(TradeReport(kPrompt12));
  const SectorRecord sector = capture.u.Sector(12);
  EXPECT_EQ(sector.HasPort, 1);
  EXPECT_EQ(sector.Explored, 1);
  ASSERT_EQ(capture.u->PortCount(), 1);
  const PortRecord port = PortOf(capture.u, 12);
  EXPECT_EQ(port.Sector, 12);
  EXPECT_EQ(test::Field(port.Amount[0]), -2430);
  EXPECT_EQ(test::Field(port.Amount[1]), 1910);
  EXPECT_EQ(test::Field(port.Amount[2]), 950);
  EXPECT_EQ(port.Percent[0], 100);
  EXPECT_EQ(port.Percent[1], 86);
  EXPECT_EQ(port.Percent[2], 7);
  EXPECT_EQ(port.Class, 6) << "BSS";

  // The second report overwrites the record of the first. A percentage of 300 doesn't fit in a
  // byte and comes back as 300 - 256 = 44.
  capture.Log(TradeReport(kPrompt12, "Selling     10      5%", "Bought     20     300%",
                          "Xchange    30      0%"));
  EXPECT_EQ(capture.u->PortCount(), 1) << "found again by its sector";
  const PortRecord again = PortOf(capture.u, 12);
  EXPECT_EQ(test::Field(again.Amount[0]), 10);
  EXPECT_EQ(test::Field(again.Amount[1]), -20) << "\"B\" in column 12";
  EXPECT_EQ(test::Field(again.Amount[2]), 30) << "any other letter sells";
  EXPECT_EQ(again.Percent[1], 300 % 256) << "stored as a byte";
  EXPECT_EQ(again.Class, 5) << "SBS";
}

// The direction of the brackets doesn't matter: the text between the last two of either kind is
// taken. With a single bracket the text runs from the start of the line, and with none it is
// empty.
TEST(LogTradeReport, TakesTheSectorFromTheLastTwoBrackets) {
  const std::vector<std::pair<const char*, const char*>> cases = {
      {"Command [TL=00:10:00]:[12] (?=Help)? : P", "12"},
      {"Command [12] P", "12"},
      {"Command ]12[ P", "12"},
      {"Command 12] P", "Command 12"},
      {"Command P", ""},
      {"[]", ""},
  };
  for (const auto& [line, text] : cases) {
    EXPECT_EQ(detail::PromptSectorText(line), text) << line;
  }
  // A report for a sector outside the universe is read to its end but not stored. The sector
  // display directly behind it shows that exactly the right number of rows was consumed.
  Capture outside;
  outside.Log(TradeReport("Command [TL=00:10:00]:[1001] (?=Help)? : P") +
              Lines({"Sector  : 5 in Meridian Belt."}));
  EXPECT_EQ(outside.u->PortCount(), 0);
  EXPECT_EQ(outside.u.Sector(5).Explored, 1) << "the rows were consumed, the next line is read";
}

// The choice must come within six lines of the prompt and the rule within twenty lines of the
// choice. When a search fails, its last line is handed back for evaluation, and a course heading
// placed on that very line proves it.
TEST(LogTradeReport, IsAbandonedWithoutTheChoiceOrTheRule) {
  const std::string course =
      Lines({"The shortest path (1 hop, 2 turns) from sector 30 to sector 31 is:", "30 > 31"});
  Capture noChoice;
  noChoice.Log(Lines({kPrompt12, "a", "b", "c", "d", "e"}) + course);
  EXPECT_EQ(noChoice.u->PortCount(), 0);
  EXPECT_EQ(WarpsOf(noChoice.u, 30), (Warps{31})) << "the sixth line is left for the course";

  std::string twenty;
  for (int i = 0; i < 19; ++i) twenty += "no rule here\n";
  Capture noRule;
  // The rule and a goods row do follow, but after the search has been given up, so they must not
  // bring the report back to life.
  noRule.Log(Lines({kPrompt12, "a", "", "b", "c", "", "Enter your choice [T] ? T"}) + twenty +
             course + Lines({kRule, "Fuel Ore   Buying    2430    100%"}));
  EXPECT_EQ(noRule.u->PortCount(), 0);
  EXPECT_EQ(noRule.u.Sector(12).HasPort, 0);
  EXPECT_EQ(WarpsOf(noRule.u, 30), (Warps{31})) << "the twentieth line is left for the course";

  // The log ends inside the report, before any choice line.
  Capture cut;
  cut.Log(Lines({kPrompt12, "a", "b"}));
  EXPECT_EQ(cut.u->PortCount(), 0);
}

// The sector marks don't depend on room in the port table: the sector is flagged as having a port
// although no record can be found for it.
TEST(LogTradeReport, AFullPortTableStillMarksTheSector) {
  Capture capture;
  ASSERT_TRUE(capture.u->SetPortCount(capture.u->MaxPorts()));
  capture.Log(TradeReport(kPrompt12));
  EXPECT_EQ(capture.u.Sector(12).HasPort, 1);
  EXPECT_EQ(capture.u.Sector(12).Explored, 1);
  EXPECT_EQ(capture.u->PortCount(), capture.u->MaxPorts());
  EXPECT_EQ(capture.u->PortOfSector(12), 0);
}

// A line continues the course when its first character after blanks is a digit, "(" or ">". The
// first line that doesn't is consumed with the course, so a sector display directly behind it goes
// unread, while an empty line in between protects that display. A step that is no number costs
// even the valid step before it in "1 > 2 > x".
TEST(LogCourse, JoinsTheCourseLinesAndDropsTheLineAfterThem) {
  struct Case {
    std::vector<std::string> lines;
    std::vector<std::pair<int, Warps>> expected;
    bool sector9Explored = false;
  };
  const char* heading = "The shortest path (4 hops, 8 turns) from sector 1 to sector 5 is:";
  const std::vector<Case> cases = {
      {{"1 > 2 > 3 >", "4 > 5"}, {{1, {2}}, {3, {4}}, {4, {5}}}},
      {{"1 > 2 > 3", "> 4 > 5"}, {{3, {4}}, {4, {5}}}},
      {{"1 > 2 > 3 >", "(4) > 5"}, {{3, {4}}, {4, {5}}}},
      // A host that indents the rest of a long course: blanks before the digit, "(" or ">".
      {{"1 > 2 > 3 >", " 4 > 5"}, {{3, {4}}, {4, {5}}}},
      {{"1 > 2 > 3 >", "   (4) > 5"}, {{3, {4}}, {4, {5}}}},
      // A line of blanks ends the course; a ">" at its end completes the last number.
      {{"1 > 2 > 3 >", "   ", "4 > 5"}, {{2, {3}}, {3, Warps{}}}},
      {{"1 > 2 > 3 >", " Sector"}, {{2, {3}}, {3, Warps{}}}},
      {{"1 > 2", "Sector  : 9 in Meridian Belt."}, {{1, {2}}, {9, Warps{}}}},
      {{"1 > 2", "", "Sector  : 9 in Meridian Belt."}, {{1, {2}}}, true},
      {{"1 > 2 > x"}, {{1, Warps{}}}},
  };
  for (const Case& c : cases) {
    Capture capture;
    std::string text = Lines({heading});
    for (const std::string& line : c.lines) text += line + "\n";
    capture.Log(text);
    for (const auto& [sector, warps] : c.expected) {
      EXPECT_EQ(WarpsOf(capture.u, sector), warps) << c.lines[0] << " | sector " << sector;
    }
    EXPECT_EQ(capture.u.Sector(9).Explored, c.sector9Explored ? 1 : 0) << c.lines[0];
  }
  // A heading at the very end of the log, with no course line behind it, must leave the database
  // identical to a fresh one.
  Capture last;
  last.Log(heading);
  EXPECT_EQ(last.Database(), Capture().Database());
}

TEST(LogCourse, ACourseTooLongForItsTextStoresNothingButIsConsumed) {
  std::string line;  // 250 characters of steps, ending with "> " and blanks
  // Each step such as "100 > " takes 6 characters, so 41 steps from 100 to 140 fill 246 characters
  // and blanks make up the other 4.
  for (int s = 100; line.size() + 6 <= 250; ++s) line += std::to_string(s) + " > ";
  line.resize(250, ' ');
  for (const int lines : {7, 8}) {
    std::string text =
        Lines({"The shortest path (999 hops) from sector 1 to sector 3 is:", "1 > 2 >"});
    for (int i = 0; i < lines; ++i) text += line + "\n";
    text += Lines({"3", "Trailing text", "Sector  : 9 in Meridian Belt."});
    Capture capture;
    capture.Log(text);
    // The opening "1 > 2 >" has 7 characters and the final "3" has one. Seven long lines give 7 +
    // 1750 + 1 = 1758 and fit in 2000; eight give 2008, and then not even the first step is
    // stored.
    const bool fits = 7 + lines * 250 + 1 <= 2000;
    EXPECT_EQ(WarpsOf(capture.u, 1), fits ? Warps{2} : Warps{}) << lines << " lines";
    EXPECT_EQ(capture.u.Sector(9).Explored, 1) << "the lines of the course were consumed";
  }
}

TEST(LogEvaluation, TestsThePromptBeforeTheFilterAndSkipsRefusedLines) {
  Capture capture;
  // The bracketed lines after the report are refused. With its heading refused, "1 > 2" is
  // ordinary text and stores no warp.
  capture.Log(TradeReport(kPrompt12) +
              Lines({"Credits: $12,480", "Sector  : 14 in Meridian Belt. [x]",
                     "The shortest path (1 hop) [x]", "1 > 2"}));
  EXPECT_EQ(capture.u.Sector(12).HasPort, 1) << "the prompt holds brackets, refused by the filter";
  EXPECT_EQ(capture.u.Sector(14).Explored, 0);
  EXPECT_EQ(WarpsOf(capture.u, 1), Warps{});
}

TEST(LogEvaluation, TreatsCrLfAndLongLinesAsTheTextTheyShow) {
  const std::string plain =
      Lines({"Sector  : 12 in Meridian Belt.", "Warps to Sector(s) :  2 - 3"}) +
      TradeReport(kPrompt12);
  std::string crlf;
  for (char c : plain) crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
  Capture a;
  a.Log(plain);
  Capture b;
  b.Log(crlf);
  EXPECT_EQ(a.Database(), b.Database());
  EXPECT_EQ(a.u.Sector(12).HasPort, 1);

  Capture cut;
  // The 250 blanks push the "P" beyond the length at which a line is cut, so what remains no
  // longer counts as a port prompt.
  cut.Log(TradeReport("Command [TL=00:10:00]:[12] (?=Help)? : " + std::string(250, ' ') + "P"));
  EXPECT_EQ(cut.u->PortCount(), 0) << "the prompt was cut before its \"P\"";
}

TEST(LogEvaluation, ColourCodesHideTheDisplaysUnlessStripped) {
  // Besides colours the text has a window title, screen clearing and a spinner drawn with
  // backspaces in front of the typed "P". Stripping has to undo all of these, since the prompt is
  // recognised by its "P".
  const std::string raw =
      "\x1b]0;Trade session\x07\x1b[2J\x1b[H\r\n"
      "\x1b[32mSector  : \x1b[1;33m12\x1b[0;32m in \x1b[1;36mMeridian Belt\x1b[32m.\x1b[0m\r\n"
      "\x1b[32mPorts   : \x1b[1;36mAmber Depot\x1b[32m, Class \x1b[1;33m6\x1b[0m (BSS)\x1b[K\r\n"
      "\x1b[32mWarps to Sector(s) :  \x1b[1;33m2 - (3)\x1b[0m\r\n"
      "\x1b[35mCommand [TL=00:10:00]:[12] (?=Help)? : |\b/\b-\b\\\b\x1b[1;37mP\x1b[0m\r\n"
      "Docking at Amber Depot.\r\n\r\n T  Trade goods at this port\r\n Q  Leave the port\r\n\r\n"
      "\x1b[35mEnter your choice [T] ? \x1b[1;37mT\x1b[0m\r\n\r\n"
      "\x1b[32m Items     Status  Trading % of max OnBoard\x1b[0m\r\n"
      "\x1b[32m -----     ------  ------- -------- -------\x1b[0m\r\n"
      "\x1b[1;33mFuel Ore   Buying    2430    100%       0\r\n"
      "Organics   Selling   1910     86%       0\r\n"
      "Equipment  Selling    950      7%       0\x1b[0m\r\n";
  // The same session as plain text. Equal databases show that stripping removes the codes without
  // losing or shifting text, including the columns of the trade rows.
  const std::string plain =
      Lines({"", "Sector  : 12 in Meridian Belt.", "Ports   : Amber Depot, Class 6 (BSS)",
             "Warps to Sector(s) :  2 - (3)"}) +
      TradeReport(kPrompt12);
  Capture stripped;
  stripped.Log(raw, CaptureOptions{true});
  Capture twin;
  twin.Log(plain);
  EXPECT_EQ(stripped.Database(), twin.Database());
  EXPECT_EQ(test::Field(PortOf(stripped.u, 12).Amount[0]), -2430);

  Capture unstripped;
  unstripped.Log(raw);
  EXPECT_EQ(unstripped.u.Sector(12).Explored, 0);
  EXPECT_EQ(unstripped.u->PortCount(), 0);
}

TEST(LogEvaluation, ShowsProgressAndNeverDividesByZero) {
  test::MemoryFileSystem fs;
  test::Universe u(1000, 1000);
  test::RecordingFeedback feedback;
  fs.Add("empty.log", "");
  EXPECT_TRUE(EvaluateLogFile("empty.log", u.store(), fs, feedback).opened);
  ASSERT_EQ(feedback.boxes.size(), 1u);
  // The literal is split after \x03 because a hex escape takes in every hex digit that follows,
  // and the "E" of "Evaluating" is one.
  EXPECT_EQ(feedback.boxes[0].text,
            "\x03"
            "Evaluating Log-File...");
  EXPECT_EQ(feedback.boxes[0].totals, std::vector<double>{0});
  EXPECT_TRUE(feedback.boxes[0].positions.empty());
  EXPECT_TRUE(feedback.boxes[0].removed);

  fs.Add("tiny.log", "a\nbb\n\nccc");
  EvaluateLogFile("tiny.log", u.store(), fs, feedback);
  // Each line counts its length plus two for a line end, even the last, which has none: 1+2=3,
  // 3+2+2=7, 7+0+2=9, 9+3+2=14. A hundredth of this 9-byte file rounds down to 0, the case in
  // which a remainder can't be taken and each line is reported.
  EXPECT_EQ(feedback.boxes[1].positions, (std::vector<double>{3, 7, 9, 14})) << "every line";

  std::string text;
  for (int i = 0; i < 500; ++i) text += "Scanner sweep " + std::to_string(i) + " complete.\n";
  fs.Add("long.log", text);
  EvaluateLogFile("long.log", u.store(), fs, feedback);
  const auto& positions = feedback.boxes[2].positions;
  // The text has 13890 bytes, so a hundredth is 138. Progress is shown just at positions whose
  // remainder by 138 is below 80, which spares the display part of the updates.
  const auto hundredth = static_cast<long>(text.size() / 100);
  EXPECT_FALSE(positions.empty());
  for (double p : positions) EXPECT_LT(static_cast<long>(p) % hundredth, 80) << p;
  EXPECT_TRUE(feedback.boxes[2].removed);

  EXPECT_FALSE(EvaluateLogFile("missing.log", u.store(), fs, feedback).opened);
  EXPECT_FALSE(EvaluateLogFile("", u.store(), fs, feedback).opened);
  EXPECT_EQ(feedback.boxes.size(), 3u) << "no box without a file";
}

TEST(LogEvaluation, AReadErrorKeepsWhatWasStoredAndClosesTheFile) {
  Capture capture;
  const std::string first =
      Lines({"Sector  : 12 in Meridian Belt.", "Warps to Sector(s) :  2 - 3"});
  capture.fs.Add("session.log", first + Lines({"Sector  : 13 in Meridian Belt."}));
  // Reading fails 5 bytes into the heading of sector 13. The finished display before it stays
  // stored, and the broken line must not be evaluated as if it were complete.
  capture.fs.files["session.log"].failAfter = first.size() + 5;
  const LogEvaluationResult result =
      EvaluateLogFile("session.log", capture.u.store(), capture.fs, capture.feedback);
  EXPECT_TRUE(result.opened);
  EXPECT_TRUE(result.readError);
  EXPECT_EQ(WarpsOf(capture.u, 12), (Warps{2, 3}));
  EXPECT_EQ(capture.u.Sector(13).Explored, 0);
  EXPECT_EQ(capture.fs.openSources, 0);
  EXPECT_EQ(LogEvaluationMessages(result),
            (std::vector<CaptureMessage>{
                ReadErrorMessage(),
                {"Learned: 1 sector displays, 0 port reports, 0 courses; 0 lines skipped", ""}}));
}

// A large capture stripped of colour codes is read by two threads, each opening the file: when
// its name leads to another file by the second opening (a log rotated by a rename), the file
// opened first is still read whole and alone.
TEST(LogEvaluation, AStrippedCaptureRenamedWhileOpenedIsReadFromTheFileOpenedFirst) {
  constexpr int kSectors = 5000;  // each shown once: about 480 KB, stretches of both threads
  // The step decides the warp of each sector: sector 1 leads to 2 in session(1) and to 3 in
  // session(2). The two files differ for every sector, so a single stretch read from the wrong one
  // shows up. The remainder wraps the last sectors around, which keeps each warp below kSectors
  // and therefore valid.
  const auto session = [](int step) {
    std::string text;
    for (int n = 1; n < kSectors; ++n) {
      text += "\x1b[32mSector  : \x1b[1;33m" + std::to_string(n) +
              "\x1b[0;32m in uncharted space.\x1b[0m\r\n\x1b[32mWarps to Sector(s) :  \x1b[1;33m" +
              std::to_string(n % (kSectors - step) + step) + "\x1b[0m\r\n\r\n";
    }
    return text;
  };
  test::TempDir dir;
  const std::string log = dir.File("session.log");
  const std::string rotated = dir.File("next.log");
  test::WriteFileBytes(log, session(1));
  test::WriteFileBytes(rotated, session(2));
  test::SpyFileSystem fs;
  bool renamed = false;
  // Puts the second file under the log's name right after the first opening. The flag limits this
  // to one rename, because the source name is gone afterwards and a second attempt would fail.
  fs.onOpened = [&](const std::string&) {
    if (!renamed) {
      ASSERT_EQ(std::rename(rotated.c_str(), log.c_str()), 0);
    }
    renamed = true;
  };
  test::Universe u(kSectors, 1000);
  SilentFeedback feedback;
  const LogEvaluationResult result = EvaluateLogFile(log, u.store(), fs, feedback, {true});
  EXPECT_FALSE(result.readError);
  EXPECT_EQ(result.sectorDisplays, kSectors - 1);
  // The expected warp is the formula of session(1): sector 4998 leads to 4999, and sector 4999
  // wraps around to 1.
  for (long n = 1; n < kSectors; ++n) ASSERT_EQ(WarpsOf(u, n)[0], n % (kSectors - 1) + 1) << n;
}

// The colour advice appears when codes were seen and nothing was learned; one display learned is
// enough to suppress it. Lines that begin with a code count as skipped, while codes further inside
// a line don't. A display of a sector above 1000 still counts as a display and is reported once
// more in the size warning.
TEST(LogEvaluation, TheMessagesSayWhatWasLearnedAndWhyMuchMayBeMissing) {
  struct Case {
    std::vector<std::string> lines;
    std::vector<std::string> messages;
  };
  const std::string esc = "\x1B[1;32m";
  const std::vector<Case> cases = {
      {{"Sector  : 12 in Meridian Belt.", "Warps to Sector(s) :  2 - 3",
        "The shortest path (2 hops, 4 turns) from sector 12 to sector 3 is:", "12 > 2 > 3", "",
        "Sector  : 13 in Meridian Belt.", "Warps to Sector(s) :  2"},
       {"Learned: 2 sector displays, 0 port reports, 1 courses; 0 lines skipped"}},
      {{esc + "Sector  : 12 in Meridian Belt.", esc + "Warps to Sector(s) :  2 - 3", "plain"},
       {"Learned: 0 sector displays, 0 port reports, 0 courses; 2 lines skipped",
        kColourCodesAdvice}},
      // Colour codes inside the lines hide every display without making them control lines.
      {{"Sector  " + esc + ": 12 in Meridian Belt.", "Warps to Sector(s) " + esc + ":  2 - 3",
        "plain"},
       {"Learned: 0 sector displays, 0 port reports, 0 courses; 0 lines skipped",
        kColourCodesAdvice}},
      {{"Sector  : 12 in Meridian Belt.", "Warps to Sector(s) :  2 - 3", "Sector  " + esc + ":"},
       {"Learned: 1 sector displays, 0 port reports, 0 courses; 0 lines skipped"}},
      {{"Nothing to learn here.", "Nor here."},
       {"Learned: 0 sector displays, 0 port reports, 0 courses; 0 lines skipped"}},
      {{"Sector  : 1500 in uncharted space.", "Warps to Sector(s) :  2",
        "Sector  : 1501 in uncharted space.", "Warps to Sector(s) :  2",
        "Sector  : 7 in uncharted space.", "Warps to Sector(s) :  2"},
       {"Learned: 3 sector displays, 0 port reports, 0 courses; 0 lines skipped",
        "2 displays named sectors above 1000: the universe may be larger than this database"}},
  };
  for (const Case& c : cases) {
    Capture capture;
    std::string text;
    for (const std::string& line : c.lines) text += line + "\n";
    capture.fs.Add("session.log", text);
    const LogEvaluationResult result =
        EvaluateLogFile("session.log", capture.u.store(), capture.fs, capture.feedback);
    std::vector<std::string> shown;
    // The first line of each message is compared, in order, so an extra or missing message fails
    // the case too.
    for (const CaptureMessage& message : LogEvaluationMessages(result)) {
      shown.push_back(message.line1);
    }
    EXPECT_EQ(shown, c.messages) << c.lines[0];
  }
  // A file that can't be opened gives its error alone, without a "Learned" line of zeros.
  Capture capture;
  EXPECT_EQ(LogEvaluationMessages(
                EvaluateLogFile("gone.log", capture.u.store(), capture.fs, capture.feedback)),
            (std::vector<CaptureMessage>{{"gone.log: No such file or directory", ""}}));
}

}  // namespace
}  // namespace nvq
