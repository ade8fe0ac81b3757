#include "trade/pair_table.h"

#include <algorithm>
#include <set>
#include <unordered_map>

namespace nvq {
namespace {

// Both orders of a pair give the same key.
std::uint32_t PairKey(const PairEntry& entry) {
  const std::uint16_t low = std::min(entry.SectorA, entry.SectorB);
  const std::uint16_t high = std::max(entry.SectorA, entry.SectorB);
  return (std::uint32_t{low} << 16) | high;
}

void ErasePosition(std::vector<std::size_t>& positions, std::size_t position) {
  positions.erase(std::find(positions.begin(), positions.end(), position));
}

}  // namespace

// The plain procedure rescans from the first entry after every removal, which costs a cubic
// number of comparisons. Its outcome depends only on which positions hold a key that occurs more
// than once: each round overwrites the lowest such position with the last entry. Keeping those
// positions in an ordered set, and the positions of every key beside it, gives the same rounds
// in logarithmic time each.
void RemoveDoublePairs(PairTable& table) {
  std::unordered_map<std::uint32_t, std::vector<std::size_t>> positionsOfKey;
  positionsOfKey.reserve(table.size());
  for (std::size_t i = 0; i < table.size(); ++i) positionsOfKey[PairKey(table[i])].push_back(i);

  std::set<std::size_t> doubled;
  for (const auto& [key, positions] : positionsOfKey) {
    if (positions.size() > 1) doubled.insert(positions.begin(), positions.end());
  }

  while (!doubled.empty()) {
    // A doubled key has at least two positions, so the lowest one is never the last entry.
    const std::size_t target = *doubled.begin();
    const std::size_t last = table.size() - 1;

    std::vector<std::size_t>& targetPositions = positionsOfKey[PairKey(table[target])];
    ErasePosition(targetPositions, target);
    doubled.erase(target);
    if (targetPositions.size() == 1) doubled.erase(targetPositions.front());

    std::vector<std::size_t>& lastPositions = positionsOfKey[PairKey(table[last])];
    *std::find(lastPositions.begin(), lastPositions.end(), last) = target;
    if (doubled.erase(last) != 0) doubled.insert(target);

    table[target].SectorA = table[last].SectorA;
    table[target].SectorB = table[last].SectorB;
    table.pop_back();
  }
}

void AppendPairs(PairTable& result, const PairTable& working) {
  for (const PairEntry& entry : working)
    result.push_back(PairEntry{entry.SectorA, entry.SectorB, 0});
  RemoveDoublePairs(result);
}

// The result is the one a bubble sort with swaps on strictly greater distances gives: both
// order by distance and keep equal entries in their order, and only one such order exists.
void SortPairsByDistance(PairTable& table) {
  std::stable_sort(table.begin(), table.end(),
                   [](const PairEntry& a, const PairEntry& b) { return a.Distance < b.Distance; });
}

}  // namespace nvq
