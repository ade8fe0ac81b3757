#pragma once

#include <cstdint>
#include <vector>

namespace nvq {

// Two neighbouring ports that trade crosswise, by the sectors they stand in.
struct PairEntry {
  std::uint16_t SectorA = 0;
  std::uint16_t SectorB = 0;
  std::uint8_t Distance = 0;  // from the start sector to SectorA; set only when sorting
};

// Pairs in the order found; grows as needed. Element 0 is the table's first entry.
using PairTable = std::vector<PairEntry>;

// Removes every entry that names the same two sectors as another one, in either order, with
// the same outcome as the plain procedure: starting from the first entry, find the first entry
// that has a double anywhere in the table, overwrite it with the sectors of the last entry, drop
// the last entry, and start again from the first, until no entry has a double. Which of two
// doubles survives, and where the moved entries land, follow from that procedure.
void RemoveDoublePairs(PairTable& table);

// Appends the entries of working to result, then removes doubles from result.
void AppendPairs(PairTable& result, const PairTable& working);

// Ascending by Distance; entries with equal distance keep their order.
void SortPairsByDistance(PairTable& table);

}  // namespace nvq
