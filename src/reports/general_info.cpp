/*
 * Works out the figures of the General Info dialog and formats them as text: one pass over the
 * sectors counts them, and the lines then combine those counts with totals read from the store.
 */
#include "reports/general_info.h"

#include <cstdio>

#include "universe/text_helpers.h"

namespace nvq {
namespace {
// A total of 0 gives "0.00" instead of a division by zero; 1 of 3 gives "33.33".
std::string Percent(int count, int total) {
  char text[32];
  std::snprintf(text, sizeof text, "%.2f",
                total > 0 ? static_cast<double>(count) / total * 100.0 : 0.0);
  return text;
}
}  // namespace

GeneralInfoFigures CountGeneralInfo(SectorStore& store) {
  GeneralInfoFigures figures;
  for (long n = 1; n <= store.SectorCount(); ++n) {
    // GetSector must run first, as both tests below read the record from CurSector.
    store.GetSector(n);
    if (store.CurSector.Warps[0] != 0) ++figures.mapped;
    if (store.CurSector.Explored != 0) ++figures.known;
  }
  return figures;
}

std::array<std::string, 6> GeneralInfoLines(SectorStore& store) {
  const GeneralInfoFigures f = CountGeneralInfo(store);
  return {
      "Total Sectors :  " + IntToText(store.SectorCount(), 4),
      "Max Ports     :  " + IntToText(store.MaxPorts(), 4),
      "Known Sectors :  " + IntToText(f.known, 4) + " (" + Percent(f.known, store.SectorCount()) +
          "%)",
      "Mapped Sectors:  " + IntToText(f.mapped, 4) + " (" + Percent(f.mapped, store.SectorCount()) +
          "%)",
      "Ports         :  " + IntToText(store.PortCount(), 4),
      "Areas         :  " + IntToText(store.AreaCount(), 4),
  };
}

}  // namespace nvq
