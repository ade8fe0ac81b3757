/*
 * Finds neighbouring ports that can trade two products crosswise, walking from ports of the wanted
 * classes over their sectors' warps and keeping neighbours linked in both directions.
 * RunPairedPorts drives the rest: FindPairedPorts gathers the pairs of one class pair after
 * another and, when asked, measures and sorts them. The text lines are built last, since they are
 * made from the table as it then stands.
 */
#include "trade/paired_ports_search.h"

#include <vector>

#include "trade/pair_lines.h"
#include "universe/text_helpers.h"

namespace nvq {
namespace {

bool WarpsBackTo(const SectorRecord& rec, std::uint16_t sector) {
  for (std::uint16_t w : CopyOfWarps(rec)) {
    if (w == sector) return true;
  }
  return false;
}

bool CrosswiseClasses(std::uint8_t own, std::uint8_t neighbour, ClassPair classes) {
  return (neighbour == classes.classA && own == classes.classB) ||
         (neighbour == classes.classB && own == classes.classA);
}

// Magnitudes are compared as unsigned words, so -32768 counts as 32768.
bool AboveLeastAmount(const PortRecord& port, const Pairing& pairing, std::uint16_t leastAmount) {
  // Product numbers count from 1, the array from 0. The comparison is strict: with a least amount
  // of 500, an amount of -501 passes and 500 does not.
  const auto exceeds = [&](int product) {
    return static_cast<unsigned>(AbsInt(port.Amount[product - 1])) > leastAmount;
  };
  return exceeds(pairing.productP) && exceeds(pairing.productQ);
}

}  // namespace

PairTable SearchClassPair(SectorStore& store, const Pairing& pairing, ClassPair classes,
                          bool useFilter, std::uint16_t leastAmount) {
  PairTable working;
  PortRecord own;
  SectorRecord ownSector;
  SectorRecord neighbourSector;
  PortRecord neighbour;
  for (long i = 1; i <= store.PortCount(); ++i) {
    store.ReadPortInto(own, i);
    if (own.Class != classes.classA && own.Class != classes.classB) continue;
    const std::uint16_t sector = own.Sector;
    store.ReadSectorInto(ownSector, sector);
    for (std::uint16_t next : CopyOfWarps(ownSector)) {
      if (next == 0) continue;
      store.ReadSectorInto(neighbourSector, next);
      // A pair needs a warp in each direction. HasPort is checked before PortOfSector is asked for
      // the port's number.
      if (!WarpsBackTo(neighbourSector, sector) || neighbourSector.HasPort != 1) continue;
      store.ReadPortInto(neighbour, store.PortOfSector(next));
      if (!CrosswiseClasses(own.Class, neighbour.Class, classes)) continue;
      if (useFilter && !(AboveLeastAmount(own, pairing, leastAmount) &&
                         AboveLeastAmount(neighbour, pairing, leastAmount))) {
        continue;
      }
      working.push_back(PairEntry{sector, next, 0});
    }
  }
  // Every pair has been met from both of its ports.
  RemoveDoublePairs(working);
  return working;
}

void ComputePairDistances(SectorStore& store, PairTable& pairs, std::uint16_t startSector,
                          OperationFeedback& feedback) {
  std::unique_ptr<ProgressBox> progress =
      feedback.NewProgressBox(kCalculatingDistancesText, static_cast<double>(pairs.size()));
  // One search from the start gives the distance of every pair.
  std::vector<std::uint8_t> distances;
  store.WarpDistancesFrom(startSector, distances);
  for (std::size_t i = 0; i < pairs.size(); ++i) {
    if (progress) progress->Update(static_cast<double>(i + 1));
    const std::uint16_t sector = pairs[i].SectorA;
    // The vector is indexed by sector number. With 101 elements, sector 100 is the last one found
    // and sector 101 gets 255, the largest value the byte holds, so it sorts to the end.
    pairs[i].Distance = sector < distances.size() ? distances[sector] : 255;
  }
}

PairedPortsResult FindPairedPorts(SectorStore& store, const PairedPortsRequest& request,
                                  OperationFeedback& feedback) {
  const Pairing& pairing = PairingOf(request.pairing);
  PairedPortsResult result;
  // Keeps the number in step with PairingOf: a request for pairing 7 searches pairing 0 and is
  // reported as 0.
  result.pairing = ValidPairing(request.pairing) ? request.pairing : 0;
  {
    // The inner block destroys this box before the one for the distances is made.
    std::unique_ptr<ProgressBox> progress = feedback.NewProgressBox(kSearchingCrossportsText, 4);
    int step = 0;
    for (const ClassPair& classes : pairing.classPairs) {
      const PairTable working = SearchClassPair(
          store, pairing, classes, request.UseLeastAmountFilter(), request.leastAmount);
      // Appending sets Distance to 0 and removing doubles moves sectors without it, so distances
      // are measured only after the last append.
      AppendPairs(result.pairs, working);
      if (progress) progress->Update(++step);
    }
  }
  if (request.SortByDistance()) {
    ComputePairDistances(store, result.pairs, request.startSector, feedback);
    std::unique_ptr<StatusBox> sorting = feedback.NewStatusBox(kSortingText);
    SortPairsByDistance(result.pairs);
    result.sorted = true;
  }
  return result;
}

PairedPortsResult RunPairedPorts(SectorStore& store, const PairedPortsRequest& request,
                                 OperationFeedback& feedback) {
  PairedPortsResult result = FindPairedPorts(store, request, feedback);
  std::unique_ptr<StatusBox> wait = feedback.NewStatusBox(kPleaseWaitText);
  BuildPairLines(store, result.pairs, result.sorted, result.pairing);
  return result;
}

}  // namespace nvq
