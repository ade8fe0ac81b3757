#pragma once

#include <string>

#include "trade/pair_table.h"
#include "universe/records.h"
#include "universe/sector_store.h"

namespace nvq {

inline constexpr int kPairLineLength = 60;
// Lines blanked before a run, so that a short list shows blank rows below its end.
inline constexpr int kBlankPairLines = 30;
// Distances from this value on mean that no route is known.
inline constexpr int kUnknownDistanceFrom = 200;

inline constexpr const char* kPrintoutHeading = "CROSSPORTS: ";
inline constexpr const char* kPrintoutRule = "==================================";

// One line of the list, exactly kPairLineLength characters: the first port's three amounts,
// the two sectors, the second port's amounts, "*" when both ports stand at 100 percent in both
// products of the pairing, and when sorted the distance in brackets ("[??]" for no route).
// sectorDigits: the columns of a sector number; with more than four, one blank less stands on
// either side of the two sectors, so that the line keeps its length.
std::string ComposePairLine(const PortRecord& first, const PortRecord& second,
                            const PairEntry& entry, bool sorted, int pairing, int sectorDigits = 4);

// Blanks text lines 1..kBlankPairLines, then stores the line of entry i as text line i + 1.
// The ports are those of SectorA and SectorB.
void BuildPairLines(SectorStore& store, const PairTable& pairs, bool sorted, int pairing);

// What the printer gets: the heading line with the pairing's text, the rule, and text lines
// 1..pairCount as stored, every line ended by "\n".
std::string PairsPrintout(const SectorStore& store, std::size_t pairCount, int pairing);

}  // namespace nvq
