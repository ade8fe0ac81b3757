#pragma once

#include <array>
#include <string>

#include "universe/sector_store.h"

namespace nvq {

struct GeneralInfoFigures {
  int known = 0;   // sectors whose Explored is set
  int mapped = 0;  // sectors with at least one known warp
};

GeneralInfoFigures CountGeneralInfo(SectorStore& store);

// The six static texts of the General Info dialog, top to bottom.
std::array<std::string, 6> GeneralInfoLines(SectorStore& store);

}  // namespace nvq
