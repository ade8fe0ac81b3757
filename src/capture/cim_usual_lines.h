#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "capture/capture_scanning.h"
#include "universe/sector_store.h"

namespace nvq {

// CIM lines in the layout that the game prints, read at once instead of field by field:
//   a sector line "SSSS WWWW WWWW ..." of a sector number and 0 to 6 warps,
//   a port line "SSSS -AAAAA PPP% -AAAAA PPP% -AAAAA PPP%" of 40 columns,
// each number right-aligned in its columns behind blanks, a blank or "-" in front of each
// amount, blanks between the fields. In this layout a field's value is the number that its
// digits make, an amount negative behind "-", and the blanks in front of the warps and the "%"
// signs are there. Lines of a universe above 9999 sectors are read at once too: a sector line of
// blanks and digits that holds a number of five digits or more, and a port line of a five-digit
// sector in the layout one column further on.
//
// Each reads the line that a text begins with, if a LF or a CR LF in the text ends it and it is
// in this layout. The text must be followed by at least kCimColumnsRead readable bytes, as the
// unread bytes of a CaptureLineReader are. Without SSE2 no line is read this way.
inline constexpr std::size_t kCimColumnsRead = 48;
struct UsualCimLine {
  std::uint32_t size = 0;     // without the line end
  std::uint32_t lineEnd = 0;  // 1 for a LF, 2 for a CR LF; 0 when the line was not read
};
// The numbers of a sector line as the sector's record holds them.
struct CimSectorNumbers {
  std::uint16_t sector = 0;
  std::array<std::uint16_t, kWarpSlots> warps = {};
};
// valid: what IsCimSectorLine or IsCimPortLine gives for the line. It comes apart from the
// line's size, which the next line waits for.
UsualCimLine ReadUsualCimSectorLine(std::string_view text, const SectorStore& store,
                                    CimSectorNumbers& numbers, bool& valid);
// record: for a valid line the port record that it gives, with the class SetClassFromTrades gives
// it.
UsualCimLine ReadUsualCimPortLine(std::string_view text, const SectorStore& store,
                                  PortRecord& record, bool& valid);

}  // namespace nvq
