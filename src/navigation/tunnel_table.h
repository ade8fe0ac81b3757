#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace nvq {

inline constexpr int kTunnelLineCells = 55;
inline constexpr int kTunnelTableLines = 300;
// PrependText never fills the last cell.
inline constexpr int kTunnelTextCells = kTunnelLineCells - 1;
inline constexpr std::uint8_t kExploredAttribute = 0x70;
inline constexpr std::uint8_t kUnexploredAttribute = 0x78;

// A screen cell: low byte the code page 437 character, high byte its attribute; 0 is empty.
using TunnelCell = std::uint16_t;
using TunnelLine = std::array<TunnelCell, kTunnelLineCells>;

constexpr TunnelCell MakeTunnelCell(char c, std::uint8_t attribute) {
  return static_cast<TunnelCell>((attribute << 8) | static_cast<std::uint8_t>(c));
}
constexpr char CellCharacter(TunnelCell cell) {
  return static_cast<char>(cell & 0xFF);
}
constexpr std::uint8_t CellAttribute(TunnelCell cell) {
  return static_cast<std::uint8_t>(cell >> 8);
}
inline constexpr TunnelCell kBlankTunnelCell = MakeTunnelCell(' ', kExploredAttribute);

// The number of non-empty cells at the start of line.
int FilledCells(const TunnelLine& line);
// Moves the filled cells right and writes text in front of them in attribute, unless the line
// would then reach its last cell; then the line stays as it is.
void PrependText(std::string_view text, std::uint8_t attribute, TunnelLine& line);
// Whether some cell of line shows an unexplored sector.
bool ShowsUnexploredSector(const TunnelLine& line);
// The characters of line, empty cells as blanks, trailing blanks removed.
std::string TunnelLineText(const TunnelLine& line);

// The table of tunnel lines the tunnel window shows: lines 1..TunnelCount() hold the tunnels of
// the last search, the others are blank. The caller owns the table; a window that shows it
// keeps its own count, taken when it was opened.
class TunnelTable {
 public:
  TunnelTable();

  int TunnelCount() const { return TunnelCount_; }
  // Line k as the view writes it; a number outside 1..300 gives a blank line.
  const TunnelLine& Line(int k) const;
  std::string LineText(int k) const { return TunnelLineText(Line(k)); }

  // Empties every line; no tunnel is stored.
  void Clear();
  // Stores a found tunnel as the next line. With all 300 lines in use it replaces the lowest line
  // that shows an unexplored sector, and is dropped when every line is fully explored.
  void Store(const TunnelLine& line);
  // Ends a search: blanks every empty cell and moves the fully explored tunnels to the top, the
  // last of them first; the others keep their order below them.
  void Finish();

 private:
  // Line k is at index k - 1; showsUnexplored_ tells for each stored line whether it shows an
  // unexplored sector, so that a full table is searched without reading every cell.
  std::array<TunnelLine, kTunnelTableLines> TunnelLines_;
  std::array<bool, kTunnelTableLines> showsUnexplored_{};
  int TunnelCount_ = 0;
};

}  // namespace nvq
