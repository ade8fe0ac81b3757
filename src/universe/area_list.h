#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "universe/records.h"

namespace nvq {

// The named areas of the universe, at most kMaxAreas, each with up to kAreaMembers sectors.
using AreaList = std::vector<AreaRecord>;

// Files sector n under the area name (cut to 30 characters), creating the area when it is new.
// A 76th area or a 26th member is not added.
void AddSectorToArea(AreaList& areas, long n, std::string_view name);
// Name of the first area listing n; "uncharted space" when none does.
std::string AreaNameOfSector(const AreaList& areas, long n);

}  // namespace nvq
