#pragma once

#include <cstddef>
#include <string_view>

#include "capture/course_text.h"
#include "universe/sector_store.h"

namespace nvq {

inline constexpr std::size_t kMaxCourseSteps = 300;

// True when every character of the line is ordinary printable text (code page 437 letters,
// digits, blank and the punctuation the game's displays use); true for an empty line.
bool IsCaptureLine(std::string_view line);

// Records every step a -> b of a plotted course ("1 > 2 > (3) > 45") as a one-way warp of a,
// unless a is explored, already leads to b or has no free slot. Nothing is stored when the text
// holds a character other than blank, "(", ")", digits and ">", overflowed its cells, names a
// number outside 1..SectorCount (an empty number included) or more than kMaxCourseSteps numbers.
void EvaluateCoursePath(const CourseText& text, SectorStore& store);

// The fixed-column lines of a CIM report: "SSSS WWWW WWWW ..." with up to six warps, and
// "SSSS AAAAAA PPP% AAAAAA PPP% AAAAAA PPP%" with the amounts of Fuel Ore, Organics, Equipment.
bool IsCimSectorLine(std::string_view line, const SectorStore& store);
bool IsCimPortLine(std::string_view line, const SectorStore& store);

// Columns first..last (counted from 1) of a line, as far as the line reaches.
std::string_view Columns(std::string_view line, std::size_t first, std::size_t last);

// The fields of a CIM line, for i and product in 1..6 and 1..3.
int CimSectorNumber(std::string_view line);
int CimWarp(std::string_view line, int i);
int CimAmount(std::string_view line, int product);
int CimPercent(std::string_view line, int product);

}  // namespace nvq
