/*
 * Builds universes of 5000 sectors and 2000 ports and compares them record by record: equal seeds
 * must give equal sectors, another seed different ones, and each port must have a class from 1 to
 * 8 and point back to its sector.
 */
#include "support/random_universe.h"

#include <gtest/gtest.h>

#include <cstring>

namespace nvq {
namespace {

TEST(RandomUniverse, FullyKnownAndTheSameForTheSameSeed) {
  test::RandomUniverse a;
  test::RandomUniverse b;
  test::RandomUniverseShape otherSeed;
  otherSeed.seed = 2;
  test::RandomUniverse c(otherSeed);
  ASSERT_EQ(a->SectorCount(), 5000);
  ASSERT_EQ(a->PortCount(), 2000);
  int differences = 0;
  int ports = 0;
  for (long n = 1; n <= 5000; ++n) {
    SectorRecord ra, rb, rc;
    a->ReadSectorInto(ra, n);
    b->ReadSectorInto(rb, n);
    c->ReadSectorInto(rc, n);
    ASSERT_EQ(std::memcmp(&ra, &rb, sizeof ra), 0) << n;
    // Two seeds may agree in some sectors, so more than 1000 of the 5000 have to differ, not all.
    differences += std::memcmp(&ra, &rc, sizeof ra) != 0;
    EXPECT_EQ(ra.Explored, 1) << n;
    EXPECT_NE(ra.Warps[0], 0) << n;
    ports += ra.HasPort;
    if (ra.HasPort == 1) {
      PortRecord port;
      a->ReadPortInto(port, a->PortOfSector(n));
      EXPECT_EQ(port.Sector, n);
      EXPECT_GE(port.Class, 1);
      EXPECT_LE(port.Class, 8);
    }
  }
  EXPECT_EQ(ports, 2000);
  EXPECT_GT(differences, 1000);
  // Every sector can be reached from sector 1.
  EXPECT_LT(a->WarpDistance(1, 5000), 200);
  // Warps need not lead both ways, so the way back to sector 1 is measured too.
  EXPECT_LT(a->WarpDistance(4321, 1), 200);
}

}  // namespace
}  // namespace nvq
