#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

namespace nvq::fuzz {

// The fuzzer's input as text.
inline std::string_view Text(const std::uint8_t* data, std::size_t size) {
  return {reinterpret_cast<const char*>(data), size};
}

// Stops the run when a property of the program does not hold; libFuzzer keeps the input that
// showed it as a finding.
inline void Require(bool holds, const char* property) {
  if (holds) return;
  std::fprintf(stderr, "\nnvq fuzz: property does not hold: %s\n", property);
  std::abort();
}

// How many bytes each read of the input hands out, chosen from the input itself so that a
// finding can be reproduced: from single bytes to a little under a whole read buffer, with the
// sizes next to a buffer's natural boundaries made likely.
inline std::size_t ReadPieceSize(std::string_view input) {
  std::uint32_t hash = 2166136261u;  // FNV-1a
  for (const char c : input) {
    hash = (hash ^ static_cast<std::uint8_t>(c)) * 16777619u;
  }
  constexpr std::size_t kSizes[] = {1, 2, 3, 5, 7, 16, 63, 64, 65, 255, 256, 4095, 65535};
  constexpr std::size_t kCount = sizeof kSizes / sizeof kSizes[0];
  const std::size_t pick = hash % (kCount + 8);
  return pick < kCount ? kSizes[pick] : 1 + hash / 7 % 300;
}

}  // namespace nvq::fuzz
