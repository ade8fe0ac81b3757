/*
 * Builds tunnel lines from packed character-and-attribute cells and collects them in a fixed
 * table. A search calls Clear, then Store for each tunnel, then Finish. While a line is being
 * built, its first zero cell marks the end of its text, and prepending relies on that. Finish
 * turns the zeros into blanks and reorders the lines together with their flags.
 */
#include "navigation/tunnel_table.h"

#include <algorithm>
#include <vector>

namespace nvq {
namespace {

TunnelLine BlankLine() {
  TunnelLine line;
  line.fill(kBlankTunnelCell);
  return line;
}

const TunnelLine kBlankLine = BlankLine();

}  // namespace

int FilledCells(const TunnelLine& line) {
  const auto end = std::find(line.begin(), line.end(), TunnelCell{0});
  return static_cast<int>(end - line.begin());
}

void PrependText(std::string_view text, std::uint8_t attribute, TunnelLine& line) {
  const int filled = FilledCells(line);
  const int length = static_cast<int>(text.size());
  if (filled + length > kTunnelTextCells) return;
  // Works from the back because source and target overlap: with 8 filled cells and a 3-character
  // text, cells 0..7 move to 3..10, and none is overwritten before it is read.
  std::copy_backward(line.begin(), line.begin() + filled, line.begin() + filled + length);
  for (int c = 0; c < length; ++c) line[c] = MakeTunnelCell(text[c], attribute);
}

bool ShowsUnexploredSector(const TunnelLine& line) {
  return std::any_of(line.begin(), line.end(), [](TunnelCell cell) {
    return cell != 0 && CellAttribute(cell) == kUnexploredAttribute;
  });
}

std::string TunnelLineText(const TunnelLine& line) {
  std::string text;
  text.reserve(line.size());
  for (TunnelCell cell : line) text += cell == 0 ? ' ' : CellCharacter(cell);
  // For a line of blanks only, the search gives npos, which plus 1 wraps to 0, so the whole text
  // is erased.
  text.erase(text.find_last_not_of(' ') + 1);
  return text;
}

TunnelTable::TunnelTable() {
  TunnelLines_.fill(kBlankLine);
}

const TunnelLine& TunnelTable::Line(int k) const {
  if (k < 1 || k > kTunnelTableLines) return kBlankLine;
  return TunnelLines_[static_cast<std::size_t>(k - 1)];
}

void TunnelTable::Clear() {
  for (TunnelLine& line : TunnelLines_) line.fill(0);
  showsUnexplored_.fill(false);
  TunnelCount_ = 0;
}

void TunnelTable::Store(const TunnelLine& line) {
  std::size_t slot = 0;
  if (TunnelCount_ < kTunnelTableLines) {
    slot = static_cast<std::size_t>(TunnelCount_++);
  } else {
    const auto lowest = std::find(showsUnexplored_.rbegin(), showsUnexplored_.rend(), true);
    if (lowest == showsUnexplored_.rend()) return;
    // Turns the reverse position into an index: a hit on the last of the 300 flags gives 300 - 1 =
    // 299.
    slot = static_cast<std::size_t>(showsUnexplored_.rend() - lowest - 1);
  }
  TunnelLines_[slot] = line;
  showsUnexplored_[slot] = ShowsUnexploredSector(line);
}

void TunnelTable::Finish() {
  for (TunnelLine& line : TunnelLines_) {
    std::replace(line.begin(), line.end(), TunnelCell{0}, kBlankTunnelCell);
  }
  // Moving every fully explored line k = 2..TunnelCount to the top in turn leaves them in
  // descending order of k, followed by the other lines in their order.
  const auto count = static_cast<std::size_t>(TunnelCount_);
  // order[k] is the old index of the line that goes to k; flags {false, true, false, true} give 2,
  // 0, 1, 3.
  std::vector<std::size_t> order;
  order.reserve(count);
  for (std::size_t k = count; k-- > 0;) {
    if (!showsUnexplored_[k]) order.push_back(k);
  }
  for (std::size_t k = 0; k < count; ++k) {
    if (showsUnexplored_[k]) order.push_back(k);
  }
  // The copies are needed because the loop below overwrites slots that later entries of order
  // still read.
  const std::vector<TunnelLine> lines(TunnelLines_.begin(), TunnelLines_.begin() + TunnelCount_);
  const auto flags = showsUnexplored_;
  for (std::size_t k = 0; k < count; ++k) {
    TunnelLines_[k] = lines[order[k]];
    showsUnexplored_[k] = flags[order[k]];
  }
}

}  // namespace nvq
