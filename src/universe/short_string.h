#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

namespace nvq {

// A length-prefixed text of at most N code page 437 bytes, laid out as in the files: one length
// byte, then N character cells. Cells after the text are kept zero when assigned through Set.
template <std::size_t N>
struct ShortString {
  static_assert(N < 256);
  std::uint8_t Length = 0;
  char Text[N] = {};

  static constexpr std::size_t kMaxLength = N;

  std::string Str() const { return std::string(Text, std::min<std::size_t>(Length, N)); }
  std::string_view View() const { return std::string_view(Text, std::min<std::size_t>(Length, N)); }

  // Stores text cut to N characters and clears the cells after it.
  void Set(std::string_view text) {
    const std::size_t n = std::min(text.size(), N);
    std::memset(Text, 0, N);
    std::memcpy(Text, text.data(), n);
    Length = static_cast<std::uint8_t>(n);
  }

  // A length byte read from a file may claim more than the field holds.
  void ClampLength() {
    if (Length > N) Length = static_cast<std::uint8_t>(N);
  }
};

}  // namespace nvq
