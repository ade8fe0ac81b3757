/*
 * Formats pairs of ports as text lines of fixed width, stores them in the sector store and joins
 * them for printing. BuildPairLines must run before PairsPrintout, which reads the stored lines
 * back and does not compose them again.
 */
#include "trade/pair_lines.h"

#include "trade/pairing.h"
#include "universe/text_helpers.h"

namespace nvq {
namespace {

constexpr int kAmountWidth = 5;
constexpr int kDistanceWidth = 2;
constexpr int kFullPercent = 100;

std::string Amounts(const PortRecord& port) {
  return IntToText(port.Amount[0], kAmountWidth) + "/" + IntToText(port.Amount[1], kAmountWidth) +
         "/" + IntToText(port.Amount[2], kAmountWidth);
}

bool AtFullPercent(const PortRecord& port, const Pairing& pairing) {
  // Products are numbered from 1, the array from 0.
  return port.Percent[pairing.productP - 1] == kFullPercent &&
         port.Percent[pairing.productQ - 1] == kFullPercent;
}

void CutToLine(std::string& line) {
  if (line.size() > kPairLineLength) line.resize(kPairLineLength);
}

}  // namespace

std::string ComposePairLine(const PortRecord& first, const PortRecord& second,
                            const PairEntry& entry, bool sorted, int pairing, int sectorDigits) {
  const Pairing& products = PairingOf(pairing);
  // Four-digit sectors give 19+2+4+3+4+2+19 = 53 characters, five-digit ones 19+1+5+3+5+1+19 = 53
  // too. The mark makes 54, and "  [12]" fills the line to 60.
  const std::string apart = sectorDigits > 4 ? " " : "  ";
  std::string line = "(" + Amounts(first) + ")" + apart + IntToText(entry.SectorA, sectorDigits) +
                     " - " + IntToText(entry.SectorB, sectorDigits) + apart + "(" +
                     Amounts(second) + ")";
  line += AtFullPercent(first, products) && AtFullPercent(second, products) ? "*" : " ";
  // Wide numbers push the rest to the right; the line is cut before and after the distance.
  CutToLine(line);
  if (sorted) {
    line += entry.Distance < kUnknownDistanceFrom
                ? "  [" + IntToText(entry.Distance, kDistanceWidth) + "]"
                : std::string("  [??]");
    // A distance of 100 to 199 takes three digits, so a line of 54 loses its closing bracket here.
    CutToLine(line);
  }
  // The cuts above keep this count from going negative; an unsorted line of 54 gets 6 blanks.
  line += SpaceString(kPairLineLength - static_cast<int>(line.size()));
  return line;
}

void BuildPairLines(SectorStore& store, const PairTable& pairs, bool sorted, int pairing) {
  const std::string blank = SpaceString(kPairLineLength);
  // Must come before the pairs are written, or it would wipe the first lines. A longer list simply
  // writes on past the blanked ones.
  for (long k = 1; k <= kBlankPairLines; ++k) store.WriteTextLine(k, blank);
  PortRecord first;
  PortRecord second;
  for (std::size_t i = 0; i < pairs.size(); ++i) {
    store.ReadPortInto(first, store.PortOfSector(pairs[i].SectorA));
    store.ReadPortInto(second, store.PortOfSector(pairs[i].SectorB));
    store.WriteTextLine(static_cast<long>(i + 1),
                        ComposePairLine(first, second, pairs[i], sorted, pairing,
                                        SectorDigits(store.SectorCount())));
  }
}

std::string PairsPrintout(const SectorStore& store, std::size_t pairCount, int pairing) {
  std::string text = std::string(kPrintoutHeading) + std::string(PairingText(pairing)) + "\n" +
                     kPrintoutRule + "\n";
  // Stored lines count from 1. With no pairs, only the heading and the rule are printed.
  for (std::size_t k = 1; k <= pairCount; ++k) {
    text += store.ReadTextLine(static_cast<long>(k)) + "\n";
  }
  return text;
}

}  // namespace nvq
