#include "trade/pair_table.h"

#include <gtest/gtest.h>

#include <sstream>

#include "support/random_universe.h"

namespace nvq {
namespace {

using test::SeededRandom;

bool SameOrReverse(const PairEntry& a, const PairEntry& b) {
  return (a.SectorA == b.SectorA && a.SectorB == b.SectorB) ||
         (a.SectorB == b.SectorA && a.SectorA == b.SectorB);
}

// The removal of doubles step by step as the search defines it, 1-based: after every removal the
// scan starts again from the first entry.
void LiteralRemoveDoublePairs(PairTable& t) {
  std::size_t n = t.size();
  std::size_t i = 0;
  while (i < n) {
    ++i;
    const std::size_t m = n;
    for (std::size_t j = 1; j <= m; ++j) {
      if (j == i || !SameOrReverse(t[j - 1], t[i - 1])) continue;
      t[i - 1].SectorA = t[n - 1].SectorA;
      t[i - 1].SectorB = t[n - 1].SectorB;
      --n;
      i = 0;
      break;
    }
  }
  t.resize(n);
}

// Repeated passes over neighbours, swapping on a strictly greater distance.
void BubbleSortByDistance(PairTable& t) {
  for (bool swapped = true; swapped;) {
    swapped = false;
    for (std::size_t i = 0; i + 1 < t.size(); ++i) {
      if (t[i].Distance > t[i + 1].Distance) {
        std::swap(t[i], t[i + 1]);
        swapped = true;
      }
    }
  }
}

std::string Show(const PairTable& t) {
  std::ostringstream out;
  for (const PairEntry& e : t) {
    out << "(" << e.SectorA << "," << e.SectorB << "," << int{e.Distance} << ")";
  }
  return out.str();
}

PairTable Table(std::initializer_list<std::pair<int, int>> pairs) {
  PairTable t;
  for (auto [a, b] : pairs) {
    t.push_back(PairEntry{static_cast<std::uint16_t>(a), static_cast<std::uint16_t>(b), 0});
  }
  return t;
}

// A table with sectors from 1..range, so that doubles, triples, reversed and self pairs occur;
// every entry gets its position as distance, to follow the moved entries.
PairTable RandomTable(SeededRandom& random, int length, int range) {
  PairTable t;
  for (int k = 0; k < length; ++k) {
    t.push_back(PairEntry{static_cast<std::uint16_t>(1 + random.Below(range)),
                          static_cast<std::uint16_t>(1 + random.Below(range)),
                          static_cast<std::uint8_t>(k)});
  }
  return t;
}

TEST(RemoveDoublePairs, HandTables) {
  struct Case {
    PairTable input;
    PairTable expected;
  };
  const Case cases[] = {
      {{}, {}},
      {Table({{10, 20}}), Table({{10, 20}})},
      // The first entry with a double is overwritten by the last entry: the later one survives.
      {Table({{10, 20}, {20, 10}}), Table({{20, 10}})},
      // Two pairs met from both ports come out in reversed order.
      {Table({{10, 20}, {20, 10}, {30, 40}, {40, 30}}), Table({{30, 40}, {20, 10}})},
      {Table({{1, 2}, {3, 4}, {2, 1}, {5, 6}, {1, 2}}), Table({{5, 6}, {3, 4}, {2, 1}})},
      {Table({{7, 8}, {9, 9}, {9, 9}}), Table({{7, 8}, {9, 9}})},
  };
  for (const Case& c : cases) {
    PairTable fast = c.input;
    RemoveDoublePairs(fast);
    PairTable literal = c.input;
    LiteralRemoveDoublePairs(literal);
    EXPECT_EQ(Show(fast), Show(c.expected)) << "input " << Show(c.input);
    EXPECT_EQ(Show(literal), Show(c.expected)) << "input " << Show(c.input);
  }
}

TEST(RemoveDoublePairs, SameOutcomeAsTheStepByStepRemovalOnRandomTables) {
  SeededRandom random(20240605);
  for (int round = 0; round < 3000; ++round) {
    const int length = random.Below(70);
    const int range = 1 + random.Below(12);
    const PairTable input = RandomTable(random, length, range);
    PairTable fast = input;
    RemoveDoublePairs(fast);
    PairTable literal = input;
    LiteralRemoveDoublePairs(literal);
    ASSERT_EQ(Show(fast), Show(literal)) << "input " << Show(input);
  }
}

TEST(RemoveDoublePairs, SameOutcomeOnTablesShapedLikeASearch) {
  // Every pair twice, once from each port, as the search meets them, plus appended tables.
  SeededRandom random(77);
  for (int round = 0; round < 300; ++round) {
    PairTable input;
    const int pairs = random.Below(60);
    for (int k = 0; k < pairs; ++k) {
      const auto a = static_cast<std::uint16_t>(1 + random.Below(40));
      const auto b = static_cast<std::uint16_t>(1 + random.Below(40));
      input.push_back(PairEntry{a, b, 0});
      input.insert(input.begin() + random.Below(static_cast<int>(input.size()) + 1),
                   PairEntry{b, a, 0});
    }
    PairTable fast = input;
    RemoveDoublePairs(fast);
    PairTable literal = input;
    LiteralRemoveDoublePairs(literal);
    ASSERT_EQ(Show(fast), Show(literal)) << "input " << Show(input);
  }
}

TEST(AppendPairs, RemovesDoublesAcrossTheTables) {
  PairTable result = Table({{1, 2}, {3, 4}});
  AppendPairs(result, Table({{4, 3}, {5, 6}}));
  // (3,4) is the first entry with a double; the last entry (5,6) takes its place.
  EXPECT_EQ(Show(result), Show(Table({{1, 2}, {5, 6}, {4, 3}})));
}

TEST(SortPairsByDistance, SameOrderAsTheBubbleSort) {
  SeededRandom random(5);
  for (int round = 0; round < 500; ++round) {
    PairTable input = RandomTable(random, random.Below(80), 9999);
    for (PairEntry& e : input) e.Distance = static_cast<std::uint8_t>(random.Below(6) * 50);
    PairTable fast = input;
    SortPairsByDistance(fast);
    PairTable bubble = input;
    BubbleSortByDistance(bubble);
    ASSERT_EQ(Show(fast), Show(bubble)) << "input " << Show(input);
  }
}

}  // namespace
}  // namespace nvq
