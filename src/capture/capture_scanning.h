#pragma once

#include <array>
#include <cstddef>
#include <string_view>
#include <vector>

#include "capture/course_text.h"
#include "universe/sector_store.h"
#include "universe/text_helpers.h"

namespace nvq {

inline constexpr std::size_t kMaxCourseSteps = 300;

// True when every character of the line is ordinary printable text (code page 437 letters,
// digits, blank and the punctuation the game's displays use); true for an empty line.
bool IsCaptureLine(std::string_view line);

// Records every step a -> b of a plotted course ("1 > 2 > (3) > 45") as a one-way warp of a,
// unless a is explored, already leads to b or has no free slot. Nothing is stored when the text
// holds a character other than blank, "(", ")", digits and ">", overflowed its cells, names a
// number outside 1..SectorCount (an empty number included) or more than kMaxCourseSteps numbers.
// A ">" completes the number before it, so a text ending in ">" ends with that number ("1 > 2 >"
// is stored as "1 > 2"), while a last blank or parenthesis completes the digits after the last
// ">", an empty number when there are none ("1 > 2 > " stores nothing).
void EvaluateCoursePath(const CourseText& text, SectorStore& store);
// The sector numbers of a course text in order, by the rules EvaluateCoursePath stores them by;
// false (and sectors empty) when it would store nothing.
bool ReadCoursePath(const CourseText& text, long sectorCount, std::vector<std::uint16_t>& sectors);

// The fixed-column lines of a CIM report: "SSSS WWWW WWWW ..." with up to six warps, and
// "SSSS AAAAAA PPP% AAAAAA PPP% AAAAAA PPP%" with the amounts of Fuel Ore, Organics, Equipment.
// The columns hold four-digit sector numbers. A line with a wider one does not fit them: a
// sector line holding a number of five or more digits, a port line whose sector number has five
// or more. Such a line is read as fields apart by blanks instead: the sector and up to six warps;
// the sector and three amounts, each with its percent ("- 2910 100%" or "-2910 100%"), nothing
// after them. Its fields must be in the ranges of the fixed columns' fields.
bool IsCimSectorLine(std::string_view line, const SectorStore& store);
bool IsCimPortLine(std::string_view line, const SectorStore& store);

struct CimSectorFields {
  int sector = 0;
  std::array<int, kWarpSlots> warps = {};  // 0: an empty field
};
struct CimPortFields {
  int sector = 0;
  std::array<int, 3> amount = {};  // negative: the port buys
  std::array<int, 3> percent = {};
};
// The fields of a line, read whether it is valid or not; the result is its validity.
bool ReadCimSectorLine(std::string_view line, const SectorStore& store, CimSectorFields& fields);
bool ReadCimPortLine(std::string_view line, const SectorStore& store, CimPortFields& fields);

// The value TextToInt gives, found quicker for the usual blanks and up to five digits.
inline int FieldToInt(std::string_view field) {
  std::size_t i = 0;
  while (i < field.size() && field[i] == ' ') ++i;
  if (field.size() - i > 5) return TextToInt(field);
  int value = 0;
  for (; i < field.size(); ++i) {
    const char c = field[i];
    if (c < '0' || c > '9') return TextToInt(field);
    value = value * 10 + (c - '0');
  }
  // Beyond a signed word TextToInt gives 0.
  return value > 32767 ? 0 : value;
}

// Columns first..last (counted from 1) of a line, as far as the line reaches.
inline std::string_view Columns(std::string_view line, std::size_t first, std::size_t last) {
  if (first > line.size() || last < first) return {};
  return line.substr(first - 1, last - first + 1);
}

}  // namespace nvq
