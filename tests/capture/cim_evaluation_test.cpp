/*
 * Runs whole CIM reports through the evaluation and checks the universe, the counts of invalid
 * lines, the messages and the progress shown. The evaluation goes over the file twice: the first
 * pass finds the last computer prompt, and after a rewind the second stores the sector list, skips
 * to a line beginning with a colon and stores the port list. Nothing is written before the second
 * pass, so an error in the first leaves the universe as it was, while one in the second keeps the
 * lines already stored. Each scenario has its own Capture with universe, file system and feedback;
 * comparing its Database() with that of a new one shows that nothing was written.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "capture/capture_test_support.h"
#include "capture/recording_feedback.h"
#include "support/spy_file_system.h"
#include "support/temp_dir.h"

namespace nvq {
namespace {

using test::Capture;
using test::Lines;
using test::PortOf;
using test::Warps;
using test::WarpsOf;

// A line opens a report only when it holds both "Computer" and "(?=Help)? :", as the texts in
// SaysWhenThereIsNoReport show with one or the other lacking.
constexpr const char* kPrompt = "Computer command [TL=01:58:12]:[1] (?=Help)? : ";

// Builds a complete capture around the two lists. The "Command" line has the help text but not the
// word "Computer", so it does not count as a prompt. The empty line ends the sector list, and the
// line ": " opens the port list.
std::string Report(const std::vector<std::string>& sectors, const std::vector<std::string>& ports) {
  std::string text =
      Lines({"Command [TL=01:58:12]:[1] (?=Help)? : C", "Ship computer online.", kPrompt});
  for (const std::string& line : sectors) text += line + "\n";
  text += Lines({"", ": "});
  for (const std::string& line : ports) text += line + "\n";
  return text + Lines({"", ": ENDINTERROG"});
}

using Messages = std::vector<CaptureMessage>;

TEST(CimEvaluation, StoresTheSectorListAndThePortList) {
  Capture capture;
  // Six warps are put in beforehand so that the two on the line for sector 3 must also clear the
  // four slots they do not fill.
  capture.u.Warps(3, {9, 9, 9, 9, 9, 9}, false);
  // The text between the lists contains an empty line and other words, all passed over until the
  // line that begins with a colon. The port line for sector 1 comes after the empty line that ends
  // the list and must not be read.
  std::string text = Lines(
      {kPrompt, "   1    2    3", "   2    1", "   3    1    2", "", "some lines the game printed",
       "", "between the lists", ": ", "   2 - 2430 100%   1910  86% - 1260  61%",
       "   3  -9999   0%   9999 100%      0   0%", "", "   1   1000  50%   1000  50%   1000  50%"});
  const CimEvaluationResult result = capture.Cim(text);
  EXPECT_TRUE(result.opened);
  EXPECT_TRUE(result.reportFound);
  EXPECT_TRUE(CimEvaluationMessages(result).empty());
  EXPECT_EQ(WarpsOf(capture.u, 1), (Warps{2, 3}));
  EXPECT_EQ(WarpsOf(capture.u, 3), (Warps{1, 2})) << "all six slots are replaced";
  EXPECT_EQ(capture.u.Sector(1).Explored, 1);
  EXPECT_EQ(capture.u.Sector(1).HasPort, 0) << "after the empty line the port list ended";

  ASSERT_EQ(capture.u->PortCount(), 2);
  const PortRecord two = PortOf(capture.u, 2);
  EXPECT_EQ(test::Field(two.Amount[0]), -2430);
  EXPECT_EQ(test::Field(two.Amount[1]), 1910);
  EXPECT_EQ(test::Field(two.Amount[2]), -1260);
  EXPECT_EQ(two.Percent[0], 100);
  EXPECT_EQ(two.Percent[2], 61);
  // The report names no class; it follows from the signs of the amounts, where a negative one is a
  // product the port buys: -2430, 1910, -1260.
  EXPECT_EQ(two.Class, 2) << "BSB";
  EXPECT_EQ(test::Field(PortOf(capture.u, 3).Amount[0]), -9999);
  EXPECT_EQ(capture.u.Sector(2).HasPort, 1);
  EXPECT_EQ(capture.u.Sector(3).HasPort, 1);
}

TEST(CimEvaluation, ReadsOnlyTheReportAfterTheLastPrompt) {
  Capture capture;
  // Sector 5 and its port occur in the first report alone, so any trace of them would mean that
  // the earlier prompt was used.
  capture.Cim(Report({"   5    6"}, {"   5   1000  50%   1000  50%   1000  50%"}) +
              Report({"   6    7"}, {}));
  EXPECT_EQ(capture.u.Sector(5).Explored, 0);
  EXPECT_EQ(WarpsOf(capture.u, 6), (Warps{7}));
  EXPECT_EQ(capture.u->PortCount(), 0);
}

TEST(CimEvaluation, TheListsEndAtAnEmptyLineOrBeforeTheLastLine) {
  // With the prompt as the last line the report counts as found but has nothing to evaluate, so
  // there is no message and no change.
  Capture promptLast;
  const CimEvaluationResult atEnd = promptLast.Cim(Lines({"junk", kPrompt}));
  EXPECT_TRUE(atEnd.reportFound);
  EXPECT_TRUE(CimEvaluationMessages(atEnd).empty());
  EXPECT_EQ(promptLast.Database(), Capture().Database());

  Capture toTheEnd;
  const CimEvaluationResult sectorsOnly =
      toTheEnd.Cim(Lines({kPrompt, "   1    2", "   2    1", "   3    1"}));
  EXPECT_EQ(toTheEnd.u.Sector(2).Explored, 1);
  EXPECT_EQ(toTheEnd.u.Sector(3).Explored, 0) << "the last line of the file is not evaluated";
  EXPECT_TRUE(CimEvaluationMessages(sectorsOnly).empty()) << "no port list, nothing invalid";

  Capture noPorts;
  // The closing line begins with a colon and so ends the search for the port list, but the file is
  // over there and no port line is evaluated.
  EXPECT_TRUE(CimEvaluationMessages(noPorts.Cim(Lines({kPrompt, "   1    2", "", ": ENDINTERROG"})))
                  .empty());
  EXPECT_EQ(noPorts.u.Sector(1).Explored, 1);

  Capture emptyFirst;
  // The empty line counts as one invalid line instead of ending the list, so the sector line after
  // it is still stored.
  const CimEvaluationResult first = emptyFirst.Cim(Lines({kPrompt, "", "   1    2", ""}));
  EXPECT_EQ(first.invalidSectorLines, 1u) << "the line after the prompt is always evaluated";
  EXPECT_EQ(emptyFirst.u.Sector(1).Explored, 1);
}

TEST(CimEvaluation, PassesOverPortLinesWithAZeroInColumnSix) {
  Capture capture;
  const CimEvaluationResult result =
      capture.Cim(Report({"   1    2"}, {"   1 0    0   0%      0   0%      0   0%", "   2 0",
                                         "   3   1000  50%   1000  50%   1000  50%"}));
  EXPECT_EQ(result.invalidPortLines, 0u);
  EXPECT_EQ(capture.u->PortOfSector(1), 0);
  EXPECT_EQ(capture.u->PortCount(), 1);
  EXPECT_EQ(test::Field(PortOf(capture.u, 3).Amount[0]), 1000);
}

TEST(CimEvaluation, CountsInvalidLinesAndSaysSo) {
  std::vector<std::string> sectors(10, "   0    1");
  sectors.push_back("   1    2");
  Capture capture;
  const CimEvaluationResult result =
      capture.Cim(Report(sectors, {"   1   1000  50%   1000  50%   1000  50%"}));
  EXPECT_EQ(result.invalidSectorLines, 10u);
  EXPECT_EQ(result.invalidPortLines, 0u);
  // One count above zero is enough for the message, which then gives both counts, even the one
  // that is 0.
  EXPECT_EQ(CimEvaluationMessages(result),
            (Messages{{"10 invalid sector lines and", "0 invalid port lines."}}));
  EXPECT_EQ(WarpsOf(capture.u, 1), (Warps{2})) << "the valid lines are stored all the same";
  EXPECT_EQ(capture.u->PortCount(), 1);

  Capture ports;
  const CimEvaluationResult bad =
      ports.Cim(Report({"   1    2"}, {"   1  10000  50%   1000  50%   1000  50%", "garbage"}));
  EXPECT_EQ(CimEvaluationMessages(bad),
            (Messages{{"0 invalid sector lines and", "2 invalid port lines."}}));
}

TEST(CimEvaluation, SaysWhenThereIsNoReport) {
  const Messages none{{"No CIM report to be found in file!", ""}};
  for (const std::string& text :
       {std::string(), std::string("x"),
        Lines({"Computer command [TL=01:58:12]:[1] (?=Help)? F", "   1    2"}),
        Lines({"(?=Help)? : without the word", "   1    2"})}) {
    Capture capture;
    const CimEvaluationResult result = capture.Cim(text);
    EXPECT_TRUE(result.opened);
    EXPECT_FALSE(result.reportFound) << text;
    EXPECT_EQ(CimEvaluationMessages(result), none) << text;
    EXPECT_EQ(capture.Database(), Capture().Database()) << text;
  }
  Capture capture;
  EXPECT_FALSE(EvaluateCimFile("", true, capture.u.store(), capture.fs, capture.feedback).opened);
  // The command on a file that cannot be opened reports the name with the reason, and not that the
  // report is missing.
  const CimEvaluationResult missing =
      EvaluateCimCommand("missing.log", capture.u.store(), capture.fs, capture.feedback);
  EXPECT_FALSE(missing.opened);
  EXPECT_EQ(CimEvaluationMessages(missing),
            (std::vector<CaptureMessage>{{"missing.log: No such file or directory", ""}}));
}

TEST(CimEvaluation, TheSameReportTwiceGivesTheSameUniverseAsOnce) {
  const std::string report = Report(
      {"   1    2    3", "   2    1", "   3    1"},
      {"   2 - 2430 100%   1910  86% - 1260  61%", "   3   1000  50%   1000  50%   1000  50%"});
  Capture once;
  once.Cim(report);
  Capture twice;
  twice.Cim(report);
  // The second run must find the two port records by their sectors and overwrite them. Adding new
  // ones would raise the count to 4.
  twice.Cim(report);
  EXPECT_EQ(twice.u->PortCount(), 2);
  EXPECT_EQ(twice.Database(), once.Database());
}

TEST(CimEvaluation, AFullPortTableStillMarksTheSector) {
  Capture capture;
  // Raising the count to the maximum leaves no free record for sector 7.
  ASSERT_TRUE(capture.u->SetPortCount(capture.u->MaxPorts()));
  capture.Cim(Report({"   1    2"}, {"   7   1000  50%   1000  50%   1000  50%"}));
  EXPECT_EQ(capture.u.Sector(7).HasPort, 1);
  EXPECT_EQ(capture.u.Sector(7).Explored, 1);
  EXPECT_EQ(capture.u->PortCount(), capture.u->MaxPorts());
  // HasPort can therefore be 1 while PortOfSector gives 0, and code that follows the mark to a
  // record has to allow for that.
  EXPECT_EQ(capture.u->PortOfSector(7), 0);
}

TEST(CimEvaluation, AReadErrorEndsTheEvaluationAndKeepsWhatWasStored) {
  const std::string report = Report({"   1    2", "   2    1", "   3    1"}, {});
  // Three bytes into the line for sector 2, so the line for sector 1 is read whole and the next
  // one is cut off.
  const std::size_t inSecondSectorLine = report.find("   2    1") + 3;
  for (const bool showProgress : {false, true}) {
    Capture firstPass;
    firstPass.fs.Add("cim.log", report);
    // failAfter strikes in the first pass, before anything is stored; failAfterRewind below lets
    // that pass finish and strikes in the second.
    firstPass.fs.files["cim.log"].failAfter = inSecondSectorLine;
    const CimEvaluationResult early = EvaluateCimFile("cim.log", showProgress, firstPass.u.store(),
                                                      firstPass.fs, firstPass.feedback);
    EXPECT_TRUE(early.readError);
    EXPECT_EQ(firstPass.Database(), Capture().Database());
    // The read error is the only message. A first pass that was cut short cannot tell whether the
    // file has a report.
    EXPECT_EQ(CimEvaluationMessages(early), Messages{ReadErrorMessage()});
    // Sources must also be closed on the way out after an error.
    EXPECT_EQ(firstPass.fs.openSources, 0);

    Capture secondPass;
    secondPass.fs.Add("cim.log", report);
    secondPass.fs.files["cim.log"].failAfterRewind = inSecondSectorLine;
    const CimEvaluationResult late = EvaluateCimFile("cim.log", showProgress, secondPass.u.store(),
                                                     secondPass.fs, secondPass.feedback);
    EXPECT_TRUE(late.readError);
    EXPECT_TRUE(late.reportFound);
    EXPECT_EQ(WarpsOf(secondPass.u, 1), (Warps{2})) << "stored before the error";
    EXPECT_EQ(secondPass.u.Sector(2).Explored, 0);
    // The evaluation stops at the error and does not go on to the port list, where the empty line
    // after ": " would have counted as invalid.
    EXPECT_EQ(late.invalidPortLines, 0u);
    EXPECT_EQ(CimEvaluationMessages(late), Messages{ReadErrorMessage()});
    EXPECT_EQ(secondPass.fs.openSources, 0);
  }

  Capture rewind;
  rewind.fs.Add("cim.log", report);
  // A rewind that fails is treated as a read error, and the second pass does not start.
  rewind.fs.files["cim.log"].failRewind = true;
  const CimEvaluationResult noRewind =
      EvaluateCimFile("cim.log", false, rewind.u.store(), rewind.fs, rewind.feedback);
  EXPECT_TRUE(noRewind.readError);
  EXPECT_EQ(rewind.Database(), Capture().Database());
}

TEST(CimEvaluation, ShowsProgressOverBothPasses) {
  const std::vector<std::string> lines = {"first line", kPrompt,
                                          "   1    2",  "",
                                          ": ",         "   1   1000  50%   1000  50%   1000  50%",
                                          "",           ": ENDINTERROG"};
  std::string text;
  std::vector<double> positions;  // after each line: its length and a line end
  for (const std::string& line : lines) {
    text += line + "\n";
    // Two bytes are counted for every line end although this text has only LF, so after eight
    // lines the position is 8 beyond the size of the file.
    positions.push_back((positions.empty() ? 0 : positions.back()) +
                        static_cast<double>(line.size()) + 2);
  }
  Capture capture;
  test::RecordingFeedback feedback;
  capture.fs.Add("cim.log", text);
  EvaluateCimCommand("cim.log", capture.u.store(), capture.fs, feedback);
  ASSERT_EQ(feedback.boxes.size(), 1u);
  const auto& box = feedback.boxes[0];
  // The literal is split because "E" is a hexadecimal digit: joined to "\x03" it would become part
  // of the escape.
  EXPECT_EQ(box.text,
            "\x03"
            "Evaluating CIM-File...");
  EXPECT_EQ(box.totals, (std::vector<double>{static_cast<double>(text.size()), positions.back()}))
      << "then the end of the report";
  // A hundredth of 130 bytes is 1: every line is shown, in the first pass all of them, in the
  // second up to the empty line after the port list.
  std::vector<double> expected = positions;
  // The second pass stops at the seventh line, the empty one after the port list, and never reads
  // the eighth. Its positions start again from the beginning of the file.
  expected.insert(expected.end(), positions.begin(), positions.begin() + 7);
  EXPECT_EQ(box.positions, expected);
  EXPECT_TRUE(box.removed);
  EXPECT_EQ(capture.u->PortCount(), 1);

  test::RecordingFeedback none;
  EvaluateCimFile("cim.log", false, capture.u.store(), capture.fs, none);
  EXPECT_TRUE(none.boxes.empty());
}

// Lines before the report that bring the text after them to the given offset of the file.
std::string PaddingTo(std::size_t offset, std::size_t textBefore) {
  // With offset 1000 and 2300 bytes of text the remainder is 300 and the padding 700. The outer
  // remainder turns a full block of padding into none when the text already fits.
  std::size_t pad = (offset - textBefore % offset) % offset;
  std::string padding;
  // The padding is cut into lines of at most 100 bytes with their LF: 250 becomes 100, 100 and 50.
  // As pad is above 0 in the loop, taking 1 off cannot wrap round.
  for (; pad > 0; pad -= std::min<std::size_t>(pad, 100)) {
    padding += std::string(std::min<std::size_t>(pad, 100) - 1, 'x') + "\n";
  }
  return padding;
}

TEST(CimEvaluation, KeepsALineThatEndsWhereTheReaderRefillsItsBuffer) {
  // Lines with a trailing blank are not of the usual layout, so the evaluation reads them one by
  // one; their LF is the last byte of the memory file system's first block of a read.
  Capture capture;
  const std::size_t block = capture.fs.chunk;
  const std::string sectorLine = "  12   13   14 ";
  const std::string sectorsBefore = Lines({kPrompt, "   1    2"});
  std::string sectors = sectorsBefore + sectorLine + "\n";
  sectors = PaddingTo(block, sectors.size()) + sectors;
  // Guards the setup: if the LF were not the last byte of a block, the test would pass without
  // reaching the case it is for.
  ASSERT_EQ(sectors.size() % block, 0u);
  // Each line is 10 bytes, so these fill more than another block and the list goes on well past
  // the refill.
  for (std::size_t i = 0; i < block / 10 + 1; ++i) sectors += "   2    1\n";
  sectors += Lines({"", ": ", "   1   1000  50%   1000  50%   1000  50%", ""});
  const CimEvaluationResult sectorResult = capture.Cim(sectors);
  EXPECT_EQ(sectorResult.invalidSectorLines, 0u);
  EXPECT_EQ(WarpsOf(capture.u, 12), (Warps{13, 14}));
  EXPECT_EQ(capture.u.Sector(2).Explored, 1) << "and the list goes on after it";

  Capture ports;
  const std::string portLine = "  12   1000  50% - 1000  50%   1000  50% ";
  std::string portText =
      Lines({kPrompt, "   1    2", "", ": ", "   3 - 1000  10% - 1000  10% - 1000  10%"}) +
      portLine + "\n";
  portText = PaddingTo(block, portText.size()) + portText;
  ASSERT_EQ(portText.size() % block, 0u);
  // The same for port lines, which are 41 bytes long with their LF.
  for (std::size_t i = 0; i < block / 41 + 1; ++i) {
    portText += "   4   1000  50%   1000  50%   1000  50%\n";
  }
  portText += Lines({"", ": ENDINTERROG"});
  const CimEvaluationResult portResult = ports.Cim(portText);
  EXPECT_EQ(portResult.invalidPortLines, 0u);
  EXPECT_EQ(test::Field(PortOf(ports.u, 12).Amount[1]), -1000);
  EXPECT_EQ(ports.u.Sector(4).HasPort, 1);
}

TEST(CimEvaluation, EvaluatesTheLinesAfterALineBeginningWithAColonAsPorts) {
  // A report without a port list: the lines after ": ENDINTERROG" are taken for port lines.
  Capture capture;
  // ": ENDINTERROG" is taken for the start of a port list, "Computer offline." is its one invalid
  // line, and the empty line ends it. That line has the word "Computer" but no help text, so it
  // does not open a new report.
  const CimEvaluationResult result =
      capture.Cim(Lines({kPrompt, "   1    2", "", ": ENDINTERROG", "Computer offline.", ""}));
  EXPECT_EQ(result.invalidPortLines, 1u);
  EXPECT_EQ(capture.u.Sector(1).Explored, 1);
}

// The parts of the first pass open the file again: when its name leads to another file by then
// (one renamed over it), the file opened first is read alone.
TEST(CimEvaluation, AReportRenamedOverWhileOpenedIsReadFromTheFileOpenedFirst) {
  // The two files differ in the warp of sector 1, so the warp stored at the end tells which file
  // was read.
  const auto report = [](int warp) {
    return Report({"   1    " + std::to_string(warp), "   2    1"}, {});
  };
  test::TempDir dir;
  const std::string file = dir.File("cim.log");
  const std::string other = dir.File("other.log");
  test::WriteFileBytes(file, report(2));
  // Its prompt further on than in the file opened first.
  test::WriteFileBytes(other, Lines({"A line before", "and another"}) + report(3));
  test::SpyFileSystem fs;
  bool renamed = false;
  fs.onOpened = [&](const std::string&) {
    // The rename may run only once: after it the other name is gone, and a second attempt at a
    // later open would fail.
    if (!renamed) {
      ASSERT_EQ(std::rename(other.c_str(), file.c_str()), 0);
    }
    renamed = true;
  };
  test::Universe u(1000, 1000);
  SilentFeedback feedback;
  CimReadAhead readAhead;
  // Two workers and a split from size 0 are meant to have even this small file read in parts, each
  // of which opens it by name again.
  readAhead.workers = 2;
  readAhead.splitFrom = 0;
  const CimEvaluationResult result =
      EvaluateCimFile(file, false, u.store(), fs, feedback, readAhead);
  EXPECT_TRUE(result.reportFound);
  EXPECT_FALSE(result.readError);
  // Warp 2 comes from the file opened first. Warp 3, or no warp because the prompt was looked for
  // at the wrong place, would show a mixture of the two.
  EXPECT_EQ(WarpsOf(u, 1), (Warps{2}));
}

}  // namespace
}  // namespace nvq
