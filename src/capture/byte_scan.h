#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "capture/simd.h"

#if NVQ_USE_SSE2
#include <emmintrin.h>
#endif

namespace nvq {

// The first byte in from..end that equals one of bytes, or nullptr. On lines as short as the
// game's, a call of memchr costs more than the comparison, so the bytes are compared here
// sixteen (or eight) at a time.
template <typename... Bytes>
inline const char* FindAnyByte(const char* from, const char* end, Bytes... bytes) {
#if NVQ_USE_SSE2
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
#if NVQ_USE_SSE2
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

// The same for 64 bytes: bit i of Marks64(at, c...) is set when at[i] equals one of c.
template <typename... Bytes>
inline std::uint64_t Marks64(const char* at, Bytes... bytes) {
  return static_cast<std::uint64_t>(Marks16(at, bytes...)) |
         static_cast<std::uint64_t>(Marks16(at + 16, bytes...)) << 16 |
         static_cast<std::uint64_t>(Marks16(at + 32, bytes...)) << 32 |
         static_cast<std::uint64_t>(Marks16(at + 48, bytes...)) << 48;
}

// Passes over the groups of 64 bytes from `from` on that hold none of the stop bytes and returns
// the first byte it did not pass over: the start of a group that holds a stop byte, or one of
// the last 63 bytes before end. Adds the LFs passed over to lineEnds and points lastLineEnd at
// the last of them, if there was one. Without SSE2 it passes over nothing.
template <typename... Stops>
inline const char* PassGroupsWithout(const char* from, const char* end, std::uint64_t& lineEnds,
                                     const char*& lastLineEnd, Stops... stops) {
#if NVQ_USE_SSE2
  constexpr std::ptrdiff_t kGroup = 64;
  // Each byte counter gains at most 4 a group, so it is summed up before it could wrap.
  constexpr int kGroupsPerSum = 63;
  const __m128i lf = _mm_set1_epi8('\n');
  const __m128i zero = _mm_setzero_si128();
  auto sum = [&](__m128i counters) {
    const __m128i halves = _mm_sad_epu8(counters, zero);
    return static_cast<std::uint64_t>(_mm_cvtsi128_si32(halves)) +
           static_cast<std::uint64_t>(_mm_cvtsi128_si32(_mm_unpackhi_epi64(halves, halves)));
  };
  __m128i counters = zero;
  int counted = 0;
  const char* lastGroupWithLf = nullptr;
  auto load = [](const char* at) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(at)); };
  auto stopsIn = [stops...](__m128i block) {
    __m128i stop = _mm_setzero_si128();
    ((stop = _mm_or_si128(stop, _mm_cmpeq_epi8(block, _mm_set1_epi8(stops)))), ...);
    return stop;
  };
  for (; end - from >= kGroup; from += kGroup) {
    const __m128i b0 = load(from);
    const __m128i b1 = load(from + 16);
    const __m128i b2 = load(from + 32);
    const __m128i b3 = load(from + 48);
    const __m128i stop = _mm_or_si128(_mm_or_si128(stopsIn(b0), stopsIn(b1)),
                                      _mm_or_si128(stopsIn(b2), stopsIn(b3)));
    if (_mm_movemask_epi8(stop) != 0) break;
    const __m128i l0 = _mm_cmpeq_epi8(b0, lf);
    const __m128i l1 = _mm_cmpeq_epi8(b1, lf);
    const __m128i l2 = _mm_cmpeq_epi8(b2, lf);
    const __m128i l3 = _mm_cmpeq_epi8(b3, lf);
    counters = _mm_sub_epi8(_mm_sub_epi8(counters, _mm_add_epi8(l0, l1)), _mm_add_epi8(l2, l3));
    if (_mm_movemask_epi8(_mm_or_si128(_mm_or_si128(l0, l1), _mm_or_si128(l2, l3))) != 0) {
      lastGroupWithLf = from;
    }
    if (++counted == kGroupsPerSum) {
      lineEnds += sum(counters);
      counters = zero;
      counted = 0;
    }
  }
  lineEnds += sum(counters);
  if (lastGroupWithLf != nullptr) {
    lastLineEnd = lastGroupWithLf + 63 - std::countl_zero(Marks64(lastGroupWithLf, '\n'));
  }
#else
  (void)end, (void)lineEnds, (void)lastLineEnd, ((void)stops, ...);
#endif
  return from;
}

// Copies size bytes in blocks of kCopyBlock, which may read and write up to kCopyBlock - 1 bytes
// beyond them: a short copy without a call.
inline constexpr std::size_t kCopyBlock = 16;
inline void CopyInBlocks(char* to, const char* from, std::size_t size) {
#if NVQ_USE_SSE2
  for (std::size_t i = 0; i < size; i += kCopyBlock) {
    _mm_storeu_si128(reinterpret_cast<__m128i*>(to + i),
                     _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + i)));
  }
#else
  std::memcpy(to, from, size);
#endif
}

inline const char* FindEitherByte(const char* from, const char* end, char a, char b) {
  return FindAnyByte(from, end, a, b);
}

}  // namespace nvq
