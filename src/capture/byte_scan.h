#pragma once

#include <bit>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace nvq {

// The first byte in from..end that equals one of bytes, or nullptr. On lines as short as the
// game's, a call of memchr costs more than the comparison, so the bytes are compared here
// sixteen (or eight) at a time.
template <typename... Bytes>
inline const char* FindAnyByte(const char* from, const char* end, Bytes... bytes) {
#if defined(__SSE2__)
  const std::ptrdiff_t size = end - from;
  auto matches = [&](const char* at) {
    const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
    __m128i any = _mm_setzero_si128();
    ((any = _mm_or_si128(any, _mm_cmpeq_epi8(block, _mm_set1_epi8(bytes)))), ...);
    return static_cast<unsigned>(_mm_movemask_epi8(any));
  };
  for (; end - from >= 16; from += 16) {
    if (const unsigned found = matches(from); found != 0) return from + std::countr_zero(found);
  }
  if (from < end && size >= 16) {
    // The last sixteen bytes, overlapping those already compared.
    const char* last = end - 16;
    const unsigned found = matches(last) >> (from - last);
    return found != 0 ? from + std::countr_zero(found) : nullptr;
  }
#else
  constexpr std::uint64_t kOnes = 0x0101010101010101ull;
  constexpr std::uint64_t kHighBits = 0x8080808080808080ull;
  // Marks the zero bytes of x; the lowest mark is exact, those above it may not be.
  auto zeroBytes = [](std::uint64_t x) { return (x - kOnes) & ~x & kHighBits; };
  for (; end - from >= 8; from += 8) {
    std::uint64_t word;
    std::memcpy(&word, from, sizeof word);
    const std::uint64_t found =
        (zeroBytes(word ^ (kOnes * static_cast<std::uint8_t>(bytes))) | ...);
    if (found != 0) break;
  }
#endif
  for (; from < end; ++from) {
    if (((*from == bytes) || ...)) return from;
  }
  return nullptr;
}

// Sixteen bytes at a time: bit i of Marks16(at, c...) is set when at[i] equals one of c.
inline constexpr std::ptrdiff_t kMarkBlock = 16;
template <typename... Bytes>
inline unsigned Marks16(const char* at, Bytes... bytes) {
#if defined(__SSE2__)
  const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
  __m128i any = _mm_setzero_si128();
  ((any = _mm_or_si128(any, _mm_cmpeq_epi8(block, _mm_set1_epi8(bytes)))), ...);
  return static_cast<unsigned>(_mm_movemask_epi8(any));
#else
  unsigned marks = 0;
  for (int i = 0; i < kMarkBlock; ++i) {
    if (((at[i] == bytes) || ...)) marks |= 1u << i;
  }
  return marks;
#endif
}

inline const char* FindEitherByte(const char* from, const char* end, char a, char b) {
  return FindAnyByte(from, end, a, b);
}

}  // namespace nvq
