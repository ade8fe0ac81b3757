/*
 * Checks the six text lines of the general information without a dialog, above all the difference
 * between known and mapped sectors and the rounding of their percentages. A sector is known once
 * it is explored and mapped once it has a warp.
 */
#include "reports/general_info.h"

#include <gtest/gtest.h>

#include "support/universe_fixture.h"

namespace nvq {
namespace {

using test::Universe;

struct PercentCase {
  int sectors;
  int explored;  // sectors 1..explored have been seen and have a warp
  const char* knownLine;
};

TEST(GeneralInfo, PercentagesHaveTwoDecimals) {
  const PercentCase cases[] = {
      {1000, 0, "Known Sectors :     0 (0.00%)"},
      {3000, 1, "Known Sectors :     1 (0.03%)"},
      {4000, 290, "Known Sectors :   290 (7.25%)"},
      {3000, 1000, "Known Sectors :  1000 (33.33%)"},
      {1000, 1000, "Known Sectors :  1000 (100.00%)"},
  };
  for (const PercentCase& c : cases) {
    Universe u(c.sectors, 1000);
    // The warp target stays between 1 and 999, so it exists in the smallest universe used here:
    // sector 999 leads to 1 and sector 1000 to 2.
    for (long n = 1; n <= c.explored; ++n) u.Warps(n, {static_cast<std::uint16_t>(n % 999 + 1)});
    const auto lines = GeneralInfoLines(u.store());
    EXPECT_EQ(lines[2], c.knownLine) << c.sectors << " sectors, " << c.explored << " known";
    // Skips the labels, which differ, and compares count and percentage.
    EXPECT_EQ(lines[3].substr(17), lines[2].substr(17)) << "mapped as many as known";
  }
}

TEST(GeneralInfo, KnownAndMappedAreCountedApart) {
  Universe u(1000, 1000);
  // Sector 10 is mapped but not known, 20 is known but not mapped, and 30 is both. Each count is
  // therefore 2 of 1000, or 0.20%, though from different sectors.
  u.Warps(10, {11}, /*explored=*/false);  // a step of a plotted course
  u.Warps(20, {}, /*explored=*/true);     // its display was seen without a warp line
  u.Warps(30, {31, 32});
  u.Port(30, 3);
  u->AddSectorToArea(30, "The Void");
  const auto lines = GeneralInfoLines(u.store());
  EXPECT_EQ(lines[0], "Total Sectors :  1000");
  EXPECT_EQ(lines[1], "Max Ports     :  1000");
  EXPECT_EQ(lines[2], "Known Sectors :     2 (0.20%)");
  EXPECT_EQ(lines[3], "Mapped Sectors:     2 (0.20%)");
  EXPECT_EQ(lines[4], "Ports         :     1");
  EXPECT_EQ(lines[5], "Areas         :     1");
}

}  // namespace
}  // namespace nvq
