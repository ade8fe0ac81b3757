/*
 * Keeps the lists of sectors that belong to named areas and answers which area a sector is in.
 * Members fill an area's fixed array from the front, and 0 marks a free place, so adding can stop
 * at the first zero.
 */
#include "universe/area_list.h"

#include <algorithm>

namespace nvq {

void AddSectorToArea(AreaList& areas, long n, std::string_view name) {
  // Cut before the search, so that a long name finds the area stored under its shortened form.
  name = name.substr(0, kAreaNameLength);
  // Members are 16-bit and 0 means free, so only 1 to 65535 can be filed.
  if (name.empty() || n < 1 || n > 0xFFFF) return;
  auto area = std::find_if(areas.begin(), areas.end(),
                           [name](const AreaRecord& a) { return a.Name.View() == name; });
  if (area == areas.end()) {
    if (areas.size() >= kMaxAreas) return;
    AreaRecord fresh;
    fresh.Name.Set(name);
    areas.push_back(fresh);
    area = areas.end() - 1;
  }
  // The members are packed: read and write them as values, never through references.
  for (int i = 0; i < kAreaMembers; ++i) {
    const std::uint16_t member = area->Sectors[i];
    // A sector already listed is left as it is, so adding it twice is harmless.
    if (member == n) return;
    if (member == 0) {
      area->Sectors[i] = static_cast<std::uint16_t>(n);
      return;
    }
  }
}

std::string AreaNameOfSector(const AreaList& areas, long n) {
  for (const AreaRecord& area : areas) {
    for (std::uint16_t member : CopyOfMembers(area)) {
      if (member != 0 && member == n) return area.Name.Str();
    }
  }
  return "uncharted space";
}

}  // namespace nvq
