/*
 * Checks the table of pairings in two ways. The first test works out the fitting class pairs from
 * the letters of the classes and looks for them in the table; the second compares the table with
 * its written-out contents and so fixes the order of the rows and of their class pairs, which the
 * first leaves open.
 */
#include "trade/pairing.h"

#include <gtest/gtest.h>

#include "universe/text_helpers.h"

namespace nvq {
namespace {

// One class buys P and sells Q, the other sells P and buys Q.
bool Crosswise(int a, int b, int p, int q) {
  // Products count from 1, letters from 0. BBS and BSB with P = 2 and Q = 3 fit: B against S, S
  // against B, and B differs from S within BBS.
  const std::string x = PortClassText(a);
  const std::string y = PortClassText(b);
  return x[p - 1] != y[p - 1] && x[q - 1] != y[q - 1] && x[p - 1] != x[q - 1];
}

TEST(Pairing, ClassPairsAreExactlyTheCrosswiseOnes) {
  for (int pairing = 0; pairing < kPairingCount; ++pairing) {
    const Pairing& row = kPairings[pairing];
    int crosswise = 0;
    for (int a = 1; a <= 8; ++a) {
      // b starts above a, so a table entry with its two classes swapped would not be found.
      for (int b = a + 1; b <= 8; ++b) {
        if (!Crosswise(a, b, row.productP, row.productQ)) continue;
        ++crosswise;
        bool listed = false;
        for (ClassPair pair : row.classPairs) {
          listed = listed || (pair.classA == a && pair.classB == b);
        }
        EXPECT_TRUE(listed) << row.text << " " << PortClassText(a) << "-" << PortClassText(b);
      }
    }
    // The letter of the third product is free in both classes, which gives 2 x 2 = 4 pairs.
    EXPECT_EQ(crosswise, 4) << row.text;
  }
  EXPECT_EQ(PairingText(2), "Fuel Ore <-> Organics");
}

TEST(Pairing, RowsInRadioOrderWithTheirProductsAndClassPairOrder) {
  struct Row {
    std::string text;
    int productP;
    int productQ;
    std::string classPairs;  // in the order searched
  };
  const Row rows[] = {
      {"Organics <-> Equipment", kOrganics, kEquipment, "BBS-BSB BBS-SSB BSB-SBS SSB-SBS"},
      {"Fuel Ore <-> Equipment", kFuelOre, kEquipment, "BBS-SBB BBS-SSB SSB-BSS SBB-BSS"},
      {"Fuel Ore <-> Organics", kFuelOre, kOrganics, "BSB-SBB BSB-SBS SBB-BSS SBS-BSS"},
  };
  for (int pairing = 0; pairing < kPairingCount; ++pairing) {
    const Pairing& actual = kPairings[static_cast<std::size_t>(pairing)];
    const Row& expected = rows[pairing];
    std::string classPairs;
    for (ClassPair pair : actual.classPairs) {
      if (!classPairs.empty()) classPairs += " ";
      classPairs += PortClassText(pair.classA) + "-" + PortClassText(pair.classB);
    }
    EXPECT_EQ(actual.text, expected.text) << pairing;
    EXPECT_EQ(actual.productP, expected.productP) << pairing;
    EXPECT_EQ(actual.productQ, expected.productQ) << pairing;
    EXPECT_EQ(classPairs, expected.classPairs) << pairing;
  }
}

}  // namespace
}  // namespace nvq
