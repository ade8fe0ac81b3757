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
  TunnelCount_ = 0;
}

void TunnelTable::Store(const TunnelLine& line) {
  if (TunnelCount_ < kTunnelTableLines) {
    TunnelLines_[static_cast<std::size_t>(TunnelCount_++)] = line;
    return;
  }
  const auto lowest =
      std::find_if(TunnelLines_.rbegin(), TunnelLines_.rend(), ShowsUnexploredSector);
  if (lowest != TunnelLines_.rend()) *lowest = line;
}

void TunnelTable::Finish() {
  for (TunnelLine& line : TunnelLines_) {
    std::replace(line.begin(), line.end(), TunnelCell{0}, kBlankTunnelCell);
  }
  // Moving every fully explored line k = 2..TunnelCount to the top in turn leaves them in
  // descending order of k, followed by the other lines in their order.
  const auto used = TunnelLines_.begin() + TunnelCount_;
  std::vector<TunnelLine> ordered;
  ordered.reserve(static_cast<std::size_t>(TunnelCount_));
  for (auto it = used; it != TunnelLines_.begin();) {
    --it;
    if (!ShowsUnexploredSector(*it)) ordered.push_back(*it);
  }
  std::copy_if(TunnelLines_.begin(), used, std::back_inserter(ordered), ShowsUnexploredSector);
  std::copy(ordered.begin(), ordered.end(), TunnelLines_.begin());
}

}  // namespace nvq
