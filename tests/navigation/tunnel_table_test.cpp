/*
 * Tests how a line of attributed cells is built from the left and how the table of 300 such lines
 * decides what to keep. Lines are built by prepending text to a zeroed line, then stored, and
 * Finish puts them into display order. Line numbers start at 1.
 */
#include "navigation/tunnel_table.h"

#include <gtest/gtest.h>

namespace nvq {
namespace {

TunnelLine LineOf(const std::string& text, std::uint8_t attribute) {
  TunnelLine line{};
  PrependText(text, attribute, line);
  return line;
}

TEST(PrependText, MovesTheLineRightAndNeverFillsTheLastCell) {
  TunnelLine line{};
  PrependText("abc", kExploredAttribute, line);
  PrependText("xy", kUnexploredAttribute, line);
  EXPECT_EQ(TunnelLineText(line), "xyabc");
  EXPECT_EQ(FilledCells(line), 5);
  EXPECT_EQ(line[0], MakeTunnelCell('x', kUnexploredAttribute));
  EXPECT_EQ(line[2], MakeTunnelCell('a', kExploredAttribute));
  EXPECT_TRUE(ShowsUnexploredSector(line));

  // The five cells in use plus 49 give 54, the most a line takes. One more character leaves the
  // line as it was, so cell 54 stays 0.
  PrependText(std::string(49, '-'), kExploredAttribute, line);
  EXPECT_EQ(FilledCells(line), 54);
  const TunnelLine full = line;
  PrependText("z", kExploredAttribute, line);
  EXPECT_EQ(line, full);
  EXPECT_EQ(line[54], 0);
}

TEST(TunnelTable, FullTableReplacesTheLowestLineWithAnUnexploredSector) {
  TunnelTable table;
  table.Clear();
  for (int k = 1; k <= 300; ++k) {
    const bool unexplored = k == 5 || k == 7 || k == 300;
    table.Store(LineOf("line " + std::to_string(k),
                       unexplored ? kUnexploredAttribute : kExploredAttribute));
  }
  table.Store(LineOf("new unexplored", kUnexploredAttribute));
  EXPECT_EQ(table.LineText(300), "new unexplored");
  table.Store(LineOf("second unexplored", kUnexploredAttribute));
  EXPECT_EQ(table.LineText(300), "second unexplored");
  const char* explored[] = {"explored 1", "explored 2", "explored 3"};
  // Each explored line uses up one unexplored line from the bottom: 300, then 7, then 5. After
  // that none is left to replace, and a further line is discarded.
  for (const char* text : explored) table.Store(LineOf(text, kExploredAttribute));
  EXPECT_EQ(table.LineText(300), "explored 1");
  EXPECT_EQ(table.LineText(7), "explored 2");
  EXPECT_EQ(table.LineText(5), "explored 3");
  EXPECT_EQ(table.LineText(6), "line 6");
  table.Store(LineOf("dropped", kExploredAttribute));
  EXPECT_EQ(table.TunnelCount(), 300);
  for (int k = 1; k <= 300; ++k) EXPECT_NE(table.LineText(k), "dropped") << k;
}

TEST(TunnelTable, FinishPutsExploredLinesFirstLastFoundOnTop) {
  TunnelTable table;
  table.Clear();
  const struct {
    const char* text;
    bool unexplored;
  } found[] = {{"e1", false}, {"u2", true}, {"e3", false}, {"u4", true}, {"e5", false}};
  for (const auto& f : found) {
    table.Store(LineOf(f.text, f.unexplored ? kUnexploredAttribute : kExploredAttribute));
  }
  table.Finish();
  // Explored lines come out in reverse order of storing, unexplored ones in the order they were
  // stored.
  const std::vector<std::string> expected = {"e5", "e3", "e1", "u2", "u4"};
  for (int k = 1; k <= 5; ++k) EXPECT_EQ(table.LineText(k), expected[k - 1]) << k;
  EXPECT_EQ(table.Line(1)[54], kBlankTunnelCell);
  EXPECT_EQ(table.Line(300), table.Line(0));
  EXPECT_EQ(table.Line(301)[0], kBlankTunnelCell);
  EXPECT_EQ(table.LineText(6), "");
}

}  // namespace
}  // namespace nvq
