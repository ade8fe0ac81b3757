#pragma once

#include <bit>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace nvq {

// The first byte from..end that is a or b, or nullptr. On lines as short as the game's, a call
// of memchr costs more than the comparison, so the bytes are compared here, sixteen (or eight)
// at a time.
inline const char* FindEitherByte(const char* from, const char* end, char a, char b) {
#if defined(__SSE2__)
  const std::ptrdiff_t size = end - from;
  const __m128i first = _mm_set1_epi8(a);
  const __m128i second = _mm_set1_epi8(b);
  for (; end - from >= 16; from += 16) {
    const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from));
    const int found = _mm_movemask_epi8(
        _mm_or_si128(_mm_cmpeq_epi8(bytes, first), _mm_cmpeq_epi8(bytes, second)));
    if (found != 0) return from + std::countr_zero(static_cast<unsigned>(found));
  }
  if (from < end && size >= 16) {
    // The last sixteen bytes, overlapping those already compared.
    const char* last = end - 16;
    const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(last));
    const unsigned found = static_cast<unsigned>(_mm_movemask_epi8(_mm_or_si128(
                               _mm_cmpeq_epi8(bytes, first), _mm_cmpeq_epi8(bytes, second)))) >>
                           (from - last);
    return found != 0 ? from + std::countr_zero(found) : nullptr;
  }
#else
  constexpr std::uint64_t kOnes = 0x0101010101010101ull;
  constexpr std::uint64_t kHighBits = 0x8080808080808080ull;
  // Marks the zero bytes of x; the lowest mark is exact, the ones above it may not be.
  auto zeroBytes = [](std::uint64_t x) { return (x - kOnes) & ~x & kHighBits; };
  for (; end - from >= 8; from += 8) {
    std::uint64_t word;
    std::memcpy(&word, from, sizeof word);
    const std::uint64_t x = zeroBytes(word ^ (kOnes * static_cast<std::uint8_t>(a)));
    const std::uint64_t y = zeroBytes(word ^ (kOnes * static_cast<std::uint8_t>(b)));
    if ((x | y) != 0) break;
  }
#endif
  for (; from < end; ++from) {
    if (*from == a || *from == b) return from;
  }
  return nullptr;
}

}  // namespace nvq
