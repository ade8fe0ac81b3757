#pragma once

#include <string>

#include "universe/universe_image.h"

namespace nvq {

// The universe as one JSON object: {"sectors": N, "max_ports": M, "sector": [{"n": 1,
// "explored": true, "has_port": false, "warps": [2, 3]}, ...], "ports": [{"sector": 5,
// "class": 3, "amount": [a, b, c], "percent": [p, q, r]}, ...], "areas": [{"name": "...",
// "sectors": [...]}]}. Only sectors with anything known are listed, warps in slot order without
// the empty slots, ports and areas in record order. Ends with a newline.
std::string ExportJson(const UniverseImage& image);
// The same sectors as CSV: n,explored,has_port,warp1..warp6 (empty cells for empty slots).
std::string ExportSectorsCsv(const UniverseImage& image);
// The ports as CSV: number,sector,class,class_text,fuel_ore,organics,equipment and the three
// percentages.
std::string ExportPortsCsv(const UniverseImage& image);

}  // namespace nvq
