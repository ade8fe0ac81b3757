#pragma once

#include <cstdint>

#include "base/operation_feedback.h"
#include "trade/pair_table.h"
#include "trade/pairing.h"
#include "universe/sector_store.h"

namespace nvq {

// Bits of the options word of the "List paired Ports" check boxes.
inline constexpr std::uint16_t kPairOptUseLeastAmountFilter = 1;
inline constexpr std::uint16_t kPairOptSortByDistance = 2;
// Shown and kept with the others; the search does not consult it.
inline constexpr std::uint16_t kPairOptAllowDoubles = 4;

inline constexpr const char* kSearchingCrossportsText = "\003Searching for crossports...";
inline constexpr const char* kCalculatingDistancesText = "\003Calculating distances...";
inline constexpr const char* kSortingText = "\003Sorting...";
inline constexpr const char* kPleaseWaitText = "Please wait ...";

struct PairedPortsRequest {
  int pairing = 0;  // 0..2, see kPairings
  std::uint16_t options = kPairOptUseLeastAmountFilter | kPairOptSortByDistance;
  std::uint16_t leastAmount = 500;
  std::uint16_t startSector = 1;

  bool UseLeastAmountFilter() const { return (options & kPairOptUseLeastAmountFilter) != 0; }
  bool SortByDistance() const { return (options & kPairOptSortByDistance) != 0; }
};

// What the result window shows.
struct PairedPortsResult {
  PairTable pairs;
  bool sorted = false;  // Distance is filled and shown
  int pairing = 0;
};

// Every two-way neighbour pair of ports of the classes (classA, classB) in either order, doubles
// removed. With the filter, all four amounts of the pairing's products must exceed leastAmount
// in magnitude. The working buffers CurSector and CurPort are left alone.
PairTable SearchClassPair(SectorStore& store, const Pairing& pairing, ClassPair classes,
                          bool useFilter, std::uint16_t leastAmount);

// The four class pairs of the pairing appended one by one, with a progress box over them; then,
// when asked, the distances from the start sector and the sort by distance.
PairedPortsResult FindPairedPorts(SectorStore& store, const PairedPortsRequest& request,
                                  OperationFeedback& feedback);

// Distance of every entry from start, with a progress box when the feedback gives one.
void ComputePairDistances(SectorStore& store, PairTable& pairs, std::uint16_t startSector,
                          OperationFeedback& feedback);

// The whole run after the dialog: FindPairedPorts, then the text lines built while a
// "Please wait ..." box is shown. The result window then shows lines 1..pairs.size().
PairedPortsResult RunPairedPorts(SectorStore& store, const PairedPortsRequest& request,
                                 OperationFeedback& feedback);

}  // namespace nvq
