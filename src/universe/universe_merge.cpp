/*
 * Merges one universe image into another of the same sector count. All work is done on a copy that
 * replaces the target only at the end, so a failure leaves the target as it was. Ports are settled
 * first, because the choice between two records looks at each side's own HasPort flags, which
 * uniting the sectors would mix.
 */
#include "universe/universe_merge.h"

#include <algorithm>
#include <string>
#include <vector>

#include "universe/area_list.h"

namespace nvq {
namespace {

// Counts on the filled slots standing before the first empty one. Slots 2, 3 united with 3, 7
// become 2, 3, 7; once all slots are full, further warps are dropped.
void UniteWarps(SectorRecord& into, const SectorRecord& from) {
  int used = 0;
  while (used < kWarpSlots && into.Warps[used] != 0) ++used;
  for (std::uint16_t w : CopyOfWarps(from)) {
    if (w == 0 || used == kWarpSlots) continue;
    bool known = false;
    for (int i = 0; i < used; ++i) known = known || into.Warps[i] == w;
    if (!known) into.Warps[used++] = w;
  }
}

bool HasFigures(const UniverseImage& image, std::uint16_t sector) {
  return sector >= 1 && sector <= image.sectors.size() && image.sectors[sector - 1].HasPort != 0;
}

}  // namespace

BasicResult MergeUniverse(UniverseImage& into, const UniverseImage& from) {
  if (from.header.SectorCount != into.header.SectorCount) {
    return Failure("the universes differ in size (" + std::to_string(from.header.SectorCount) +
                   " and " + std::to_string(into.header.SectorCount) + " sectors)");
  }
  UniverseImage merged = into;
  merged.learned.resize(merged.ports.size(), 0);

  // Ports first, against the figures each side had before the sectors are united.
  std::vector<std::uint16_t> portOf(merged.sectors.size() + 1, 0);  // sector -> port index + 1
  // Runs backwards so that the lowest index wins when several records name the same sector.
  for (std::size_t i = merged.ports.size(); i-- > 0;) {
    const std::uint16_t s = merged.ports[i].Sector;
    if (s >= 1 && s <= merged.sectors.size()) portOf[s] = static_cast<std::uint16_t>(i + 1);
  }
  for (std::size_t k = 0; k < from.ports.size(); ++k) {
    const PortRecord& port = from.ports[k];
    const std::uint16_t s = port.Sector;
    if (s < 1 || s > merged.sectors.size()) continue;
    const std::int64_t fromTime = from.LearnedAt(k);
    if (portOf[s] == 0) {
      if (merged.ports.size() >= merged.header.MaxPorts) {
        return Failure("its ports do not fit: room for " + std::to_string(merged.header.MaxPorts));
      }
      merged.ports.push_back(port);
      merged.learned.push_back(fromTime);
      // The size after the push is the new index plus one, so a later record for this sector is
      // compared with this one.
      portOf[s] = static_cast<std::uint16_t>(merged.ports.size());
      continue;
    }
    const std::size_t i = portOf[s] - 1u;
    const bool ourFigures = HasFigures(into, s);
    const std::int64_t ourTime = merged.learned[i];
    // With figures on both sides, ours win only when both times are known and ours is later: 200
    // against 100 keeps ours, 100 against 100 or 0 against 100 does not.
    const bool oursNewer = ourFigures && (!HasFigures(from, s) ||
                                          (ourTime != 0 && fromTime != 0 && ourTime > fromTime));
    // The same record twice keeps the time one side knows.
    if (oursNewer || (SamePort(merged.ports[i], port) && fromTime == 0)) continue;
    merged.ports[i] = port;
    merged.learned[i] = fromTime;
  }

  for (std::size_t i = 0; i < merged.sectors.size(); ++i) {
    SectorRecord& ours = merged.sectors[i];
    const SectorRecord& theirs = from.sectors[i];
    // The larger value wins, so a flag set on either side stays set.
    ours.Explored = std::max(ours.Explored, theirs.Explored);
    ours.HasPort = std::max(ours.HasPort, theirs.HasPort);
    UniteWarps(ours, theirs);
  }

  AreaList areas(merged.areas.begin(), merged.areas.end());
  for (const AreaRecord& area : from.areas) {
    for (std::uint16_t member : CopyOfMembers(area)) {
      if (member != 0) AddSectorToArea(areas, member, area.Name.View());
    }
  }
  merged.areas.assign(areas.begin(), areas.end());
  into = std::move(merged);
  return {};
}

}  // namespace nvq
