#include "capture/cim_usual_lines.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>

#include "capture/capture_line_reader.h"
#include "capture/capture_store_updates.h"
#include "capture/simd.h"

#if NVQ_USE_SSE2
#include <emmintrin.h>
#endif

namespace nvq {

namespace {

// The usual layout, for both ways of reading it.
constexpr std::size_t kColumnsRead = kCimColumnsRead;
static_assert(kColumnsRead <= CaptureLineReader::kReadableBeyondUnread);

// A set of columns: bit i stands for column i + 1.
using ColumnSet = std::uint64_t;
constexpr ColumnSet Span(std::size_t first, std::size_t width) {
  return ((ColumnSet{1} << width) - 1) << (first - 1);
}

// A field of up to four columns.
struct Place {
  std::size_t first;
  std::size_t width;
};

// Sector lines: the sector number and six warps, four columns each, a blank in front of each
// warp.
constexpr Place kSectorPlaces[] = {{1, 4}, {6, 4}, {11, 4}, {16, 4}, {21, 4}, {26, 4}, {31, 4}};
constexpr ColumnSet SectorDigits(bool firstsOnly) {
  ColumnSet columns = 0;
  for (const Place place : kSectorPlaces) {
    columns |= Span(place.first, firstsOnly ? 1 : place.width);
  }
  return columns;
}
constexpr ColumnSet kSectorDigits = SectorDigits(false);
constexpr ColumnSet kSectorFirsts = SectorDigits(true);
// The lengths of the lines that end right after a field: bit n stands for n columns.
constexpr std::uint64_t kSectorLengths = [] {
  std::uint64_t lengths = 0;
  for (const Place place : kSectorPlaces) lengths |= std::uint64_t{1} << (place.first + 3);
  return lengths;
}();

// Port lines: the sector number; for product c the sign in column 12c - 6, the five columns of
// the amount after it, the percent in columns 12c + 1 .. 12c + 3 and "%" in column 12c + 4.
constexpr std::size_t kPortLineEnd = 40;
struct PortColumns {
  ColumnSet digits = Span(1, 4);
  ColumnSet firsts = Span(1, 1);
  ColumnSet signs = 0;
  ColumnSet percentSigns = 0;
  ColumnSet blanks = 0;  // between the fields
  ColumnSet lasts = 0;   // the last columns of the amounts and percents
};
constexpr PortColumns kPort = [] {
  PortColumns port;
  for (std::size_t c = 1; c <= 3; ++c) {
    port.digits |= Span(12 * c - 5, 5) | Span(12 * c + 1, 3);
    port.firsts |= Span(12 * c - 5, 1) | Span(12 * c + 1, 1);
    port.signs |= Span(12 * c - 6, 1);
    port.percentSigns |= Span(12 * c + 4, 1);
    port.lasts |= Span(12 * c - 1, 1) | Span(12 * c + 3, 1);
  }
  port.blanks = Span(1, kPortLineEnd) & ~(port.digits | port.signs | port.percentSigns);
  return port;
}();

// A port line of a five-digit sector has each field one column further on. Its fields are read
// apart by blanks (see ReadCimPortLine); in this layout that gives what the columns give as long
// as each amount and each percent has a digit in its last column, which the game always prints.
constexpr std::size_t kWideSectorShift = 1;
constexpr ColumnSet kWideSectorDigits = Span(1, 4);  // the last four of the five

// The line of size columns that the text begins with, if a LF or CR LF in the text follows it;
// lineEnd 0 otherwise.
inline UsualCimLine LineOf(std::string_view text, std::size_t size) {
  UsualCimLine line;
  if (size >= text.size()) return line;
  if (text[size] == '\n') {
    line.lineEnd = 1;
  } else if (text[size] == '\r' && size + 1 < text.size() && text[size + 1] == '\n') {
    line.lineEnd = 2;
  } else {
    return line;
  }
  line.size = static_cast<std::uint32_t>(size);
  return line;
}

// Lines with a number wider than four columns are read field by field apart by blanks (see
// ReadCimSectorLine). A sector line of blanks and digits alone that holds one is read here from
// the marks of its digit columns, much quicker than the general reading.
constexpr int kMaxFieldDigits = 6;  // a field of more is no number

// The number that width (1..8) digits from at make; the eight bytes from at are readable. The
// digits are moved to the top of a word, most significant first, then paired up three times.
inline int DigitsValue(const char* at, std::size_t width) {
  std::uint64_t word;
  std::memcpy(&word, at, sizeof word);
  word = (word & 0x0F0F0F0F0F0F0F0F) << 8 * (8 - width);
  word = (word * (10 * 256 + 1)) >> 8 & 0x00FF00FF00FF00FF;
  word = (word * (100 * 65536 + 1)) >> 16 & 0x0000FFFF0000FFFF;
  return static_cast<int>((word * (10000 * (std::uint64_t{1} << 32) + 1)) >> 32);
}

inline bool HasWideRun(ColumnSet digits) {
  return (digits & digits >> 1 & digits >> 2 & digits >> 3 & digits >> 4) != 0;
}

// The text is followed by a line end after length columns of blanks and digits; digits marks the
// digits among them.
UsualCimLine ReadWideSectorLine(std::string_view text, std::size_t length, ColumnSet digits,
                                const SectorStore& store, CimSectorNumbers& numbers, bool& valid) {
  if (!HasWideRun(digits)) return {};
  const UsualCimLine line = LineOf(text, length);
  if (line.lineEnd == 0) return {};
  std::array<int, 1 + kWarpSlots> values = {};  // the sector, then the warps; 0 when missing
  std::size_t count = 0;
  bool fits = true;  // no field beyond the warps
  for (ColumnSet starts = digits & ~(digits << 1); starts != 0; starts &= starts - 1) {
    if (count == values.size()) {
      fits = false;
      break;
    }
    const auto first = static_cast<std::size_t>(std::countr_zero(starts));
    const auto width = static_cast<std::size_t>(std::countr_one(digits >> first));
    values[count++] = width <= kMaxFieldDigits ? DigitsValue(text.data() + first, width) : -1;
  }
  valid = fits && store.ValidSector(values[0]);
  int previous = 1;
  for (std::size_t i = 0; i < kWarpSlots; ++i) {
    const int warp = values[i + 1];
    if (warp < 0 || warp > store.SectorCount() || (warp > 0 && previous == 0)) valid = false;
    previous = warp;
    numbers.warps[i] = static_cast<std::uint16_t>(warp);
  }
  numbers.sector = static_cast<std::uint16_t>(values[0]);
  return line;
}

}  // namespace

#if NVQ_USE_SSE2

namespace {

// What the kColumnsRead bytes from the start of a line hold.
struct ColumnKinds {
  ColumnSet digit = 0;
  ColumnSet blank = 0;
  ColumnSet minus = 0;
  ColumnSet percent = 0;
};

// The same for sixteen bytes: bit i for byte i.
struct SixteenKinds {
  unsigned digit;
  unsigned blank;
  unsigned minus;
  unsigned percent;
};

template <bool kSigns>
inline SixteenKinds MarkSixteen(const char* at) {
  const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
  auto marks = [](__m128i matches) { return static_cast<unsigned>(_mm_movemask_epi8(matches)); };
  auto equal = [&bytes](char c) { return _mm_cmpeq_epi8(bytes, _mm_set1_epi8(c)); };
  // Signed comparisons: bytes from 0x80 on are below "0".
  const __m128i digit = _mm_and_si128(_mm_cmpgt_epi8(bytes, _mm_set1_epi8('0' - 1)),
                                      _mm_cmplt_epi8(bytes, _mm_set1_epi8('9' + 1)));
  return {marks(digit), marks(equal(' ')), kSigns ? marks(equal('-')) : 0u,
          kSigns ? marks(equal('%')) : 0u};
}

// kSigns: minus and percent signs too.
template <bool kSigns>
inline ColumnKinds MarkColumns(const char* line) {
  static_assert(kColumnsRead == 48);
  const SixteenKinds a = MarkSixteen<kSigns>(line);
  const SixteenKinds b = MarkSixteen<kSigns>(line + 16);
  const SixteenKinds c = MarkSixteen<kSigns>(line + 32);
  auto join = [](unsigned first, unsigned second, unsigned third) {
    return ColumnSet{first} | ColumnSet{second} << 16 | ColumnSet{third} << 32;
  };
  return {join(a.digit, b.digit, c.digit), join(a.blank, b.blank, c.blank),
          join(a.minus, b.minus, c.minus), join(a.percent, b.percent, c.percent)};
}

// A blank right after a digit within a field.
inline ColumnSet BlanksAfterDigits(const ColumnKinds& kinds, ColumnSet digits, ColumnSet firsts) {
  return kinds.blank & (kinds.digit << 1) & digits & ~firsts;
}

// The characters of a field, the first in the lowest byte, behind zero bytes that make up four.
inline int Word(const char* line, Place place) {
  std::uint32_t word;
  std::memcpy(&word, line + place.first - 1, sizeof word);
  return static_cast<int>(word << 8 * (4 - place.width));
}

// The numbers that the digits of four fields make, in 32 bits each; the fields hold nothing but
// blanks and digits, and one that does not lie within the line's first length columns gives 0.
inline __m128i FourNumbers(const char* line, std::size_t length, Place a, Place b, Place c,
                           Place d) {
  auto end = [](Place place) { return static_cast<int>(place.first - 1 + place.width); };
  const __m128i words = _mm_setr_epi32(Word(line, a), Word(line, b), Word(line, c), Word(line, d));
  const __m128i inLine = _mm_cmplt_epi32(_mm_setr_epi32(end(a), end(b), end(c), end(d)),
                                         _mm_set1_epi32(static_cast<int>(length) + 1));
  // Digits become their values, blanks 0.
  const __m128i digits = _mm_and_si128(_mm_and_si128(words, _mm_set1_epi8(0x0F)), inLine);
  // Pairs of digits in 16 bits, then pairs of pairs in 32.
  const __m128i tens =
      _mm_mullo_epi16(_mm_and_si128(digits, _mm_set1_epi16(0xFF)), _mm_set1_epi16(10));
  const __m128i pairs = _mm_add_epi16(tens, _mm_srli_epi16(digits, 8));
  return _mm_madd_epi16(pairs, _mm_set1_epi32(100 + (1 << 16)));
}

// Lane k of numbers.
template <int kLane>
inline int Lane(__m128i numbers) {
  return _mm_cvtsi128_si32(_mm_shuffle_epi32(numbers, kLane));
}

}  // namespace

UsualCimLine ReadUsualCimSectorLine(std::string_view text, const SectorStore& store,
                                    CimSectorNumbers& numbers, bool& valid) {
  if (text.empty()) return {};
  const char* const at = text.data();
  const ColumnKinds kinds = MarkColumns<false>(at);
  // The line is the blanks and digits up to its line end.
  const auto length = static_cast<std::size_t>(
      std::countr_zero(~(kinds.digit | kinds.blank) | ColumnSet{1} << kColumnsRead));
  const ColumnSet lineColumns = Span(1, length);
  // Digits in the fields only, none followed by a blank within a field.
  const ColumnSet odd =
      ((kinds.digit & ~kSectorDigits) | BlanksAfterDigits(kinds, kSectorDigits, kSectorFirsts)) &
      lineColumns;
  if (((kSectorLengths >> length) & 1) == 0 || odd != 0) {
    return ReadWideSectorLine(text, length, kinds.digit & lineColumns, store, numbers, valid);
  }
  UsualCimLine line = LineOf(text, length);
  if (line.lineEnd == 0) return {};

  const Place* p = kSectorPlaces;
  const __m128i first = FourNumbers(at, length, p[0], p[1], p[2], p[3]);
  const __m128i last = FourNumbers(at, length, p[4], p[5], p[6], p[6]);
  // All below 10000: packed to 16 bits they stay as they are. Lanes 0..5 are warps 1..6.
  const __m128i warps = _mm_srli_si128(_mm_packs_epi32(first, last), 2);
  const int sector = _mm_cvtsi128_si32(first);
  // Warps above SectorCount, and warps that are not 0, two bits a lane. Those that are not 0
  // must fill the fields from warp 1 on.
  constexpr unsigned kSixLanes = 0xFFF;
  const auto above = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpgt_epi16(
                         warps, _mm_set1_epi16(static_cast<short>(store.SectorCount()))))) &
                     kSixLanes;
  const unsigned used =
      ~static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi16(warps, _mm_setzero_si128()))) &
      kSixLanes;
  valid = store.ValidSector(sector) && above == 0 && (used & (used + 1)) == 0;
  // The warps are stored as eight bytes and four, as the record takes them, so that copying
  // them need not wait.
  numbers.sector = static_cast<std::uint16_t>(sector);
  _mm_storel_epi64(reinterpret_cast<__m128i*>(numbers.warps.data()), warps);
  const auto fiveAndSix = static_cast<std::uint32_t>(_mm_cvtsi128_si32(_mm_srli_si128(warps, 8)));
  std::memcpy(numbers.warps.data() + 4, &fiveAndSix, sizeof fiveAndSix);
  return line;
}

namespace {

// kWide: the layout of a five-digit sector, read from its second column on.
template <bool kWide>
UsualCimLine ReadPortLine(std::string_view text, const SectorStore& store, PortRecord& record,
                          bool& valid) {
  constexpr std::size_t kShift = kWide ? kWideSectorShift : 0;
  UsualCimLine line = LineOf(text, kPortLineEnd + kShift);
  if (line.lineEnd == 0) return {};
  const char* const at = text.data() + kShift;
  const ColumnKinds kinds = MarkColumns<true>(at);
  ColumnSet odd = (kPort.digits & ~(kinds.blank | kinds.digit)) |
                  (kPort.signs & ~(kinds.blank | kinds.minus)) |
                  (kPort.percentSigns & ~kinds.percent) | (kPort.blanks & ~kinds.blank) |
                  BlanksAfterDigits(kinds, kPort.digits, kPort.firsts);
  if constexpr (kWide) {
    odd |= ((kPort.lasts | kWideSectorDigits) & ~kinds.digit) |
           static_cast<ColumnSet>(text[0] < '0' || text[0] > '9');
  }
  if (odd != 0) return {};

  // Lanes 0..2 for Fuel Ore, Organics, Equipment: the first digit of the amount, its last four,
  // the percent; the sector number in lane 3 of the first.
  const __m128i high = FourNumbers(at, kPortLineEnd, {7, 1}, {19, 1}, {31, 1}, {1, 4});
  const __m128i low = FourNumbers(at, kPortLineEnd, {8, 4}, {20, 4}, {32, 4}, {32, 4});
  const __m128i percents = FourNumbers(at, kPortLineEnd, {13, 3}, {25, 3}, {37, 3}, {37, 3});
  int sector = Lane<3>(high);
  if constexpr (kWide) sector += (text[0] - '0') * 10000;
  // The five digits of an amount: in 16 bits each, the last four and the first, then the first
  // times 10000 and the last four.
  const __m128i digits = _mm_madd_epi16(_mm_or_si128(low, _mm_slli_epi32(high, 16)),
                                        _mm_set1_epi32(1 + (10000 << 16)));
  // Negative behind a "-" (columns 6, 18, 30); 0 beyond -32768..32767, as TextToInt gives.
  const __m128i signColumns = _mm_setr_epi32(1 << 5, 1 << 17, 1 << 29, 0);
  const __m128i minus = _mm_cmpeq_epi32(
      _mm_and_si128(_mm_set1_epi32(static_cast<int>(kinds.minus)), signColumns), signColumns);
  const __m128i limit = _mm_sub_epi32(_mm_set1_epi32(32767), minus);
  const __m128i magnitudes = _mm_andnot_si128(_mm_cmpgt_epi32(digits, limit), digits);
  const __m128i amounts = _mm_sub_epi32(_mm_xor_si128(magnitudes, minus), minus);
  auto lanes = [](__m128i matches) {
    return static_cast<unsigned>(_mm_movemask_ps(_mm_castsi128_ps(matches))) & 0b111;
  };
  // Percents are not negative here. Apart by blanks, an amount is not cut to 0 beyond the range.
  const unsigned outOfRange =
      lanes(_mm_or_si128(_mm_cmpgt_epi32(kWide ? digits : magnitudes, _mm_set1_epi32(9999)),
                         _mm_cmpgt_epi32(percents, _mm_set1_epi32(100))));
  valid = store.ValidSector(sector) && outOfRange == 0;

  // The record, as eight bytes and four: Sector, Class, Amount[3] from byte 3, Percent[3] from
  // byte 9. The class is that of the products bought, as SetClassFromTrades finds it.
  const unsigned bought = lanes(_mm_cmplt_epi32(amounts, _mm_setzero_si128()));
  const unsigned portClass = kPortClassesByTrades[(bought & 1) << 2 | (bought & 2) | (bought >> 2)];
  const __m128i amountBytes = _mm_setr_epi8(0, 0, 0, -1, -1, -1, -1, -1, -1, 0, 0, 0, 0, 0, 0, 0);
  const __m128i percentBytes = _mm_setr_epi8(0, 0, 0, 0, 0, 0, 0, 0, 0, -1, -1, -1, 0, 0, 0, 0);
  const __m128i amounts16 = _mm_packs_epi32(amounts, amounts);
  const __m128i percents8 = _mm_packus_epi16(_mm_packs_epi32(percents, percents), percents);
  const __m128i image =
      _mm_or_si128(_mm_cvtsi32_si128(static_cast<int>((static_cast<unsigned>(sector) & 0xFFFF) |
                                                      portClass << 16)),
                   _mm_or_si128(_mm_and_si128(_mm_slli_si128(amounts16, 3), amountBytes),
                                _mm_and_si128(_mm_slli_si128(percents8, 9), percentBytes)));
  static_assert(sizeof(PortRecord) == 12);
  char* const to = reinterpret_cast<char*>(&record);
  _mm_storel_epi64(reinterpret_cast<__m128i*>(to), image);
  const int lastFour = _mm_cvtsi128_si32(_mm_srli_si128(image, 8));
  std::memcpy(to + 8, &lastFour, sizeof lastFour);
  return line;
}

}  // namespace

UsualCimLine ReadUsualCimPortLine(std::string_view text, const SectorStore& store,
                                  PortRecord& record, bool& valid) {
  const UsualCimLine line = ReadPortLine<false>(text, store, record, valid);
  if (line.lineEnd != 0) return line;
  return ReadPortLine<true>(text, store, record, valid);
}

#else

// Without SSE2 the layout is checked column by column and the fields are read one by one.
namespace {

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

// The characters of the columns are those the layout allows: digits and blanks in the digit
// columns, right-aligned behind the field's first column, and other columns as allowed.
template <typename Other>
bool InLayout(std::string_view line, ColumnSet digits, ColumnSet firsts, Other other) {
  for (std::size_t i = 0; i < line.size(); ++i) {
    const ColumnSet column = ColumnSet{1} << i;
    const char c = line[i];
    if ((digits & column) == 0) {
      if (!other(column, c)) return false;
    } else if (!IsDigit(c) && c != ' ') {
      return false;
    } else if (c == ' ' && (firsts & column) == 0 && IsDigit(line[i - 1])) {
      return false;
    }
  }
  return true;
}

}  // namespace

UsualCimLine ReadUsualCimSectorLine(std::string_view text, const SectorStore& store,
                                    CimSectorNumbers& numbers, bool& valid) {
  std::size_t length = 0;
  const std::size_t columns = std::min(text.size(), kColumnsRead);
  ColumnSet digits = 0;
  for (; length < columns && (IsDigit(text[length]) || text[length] == ' '); ++length) {
    if (text[length] != ' ') digits |= ColumnSet{1} << length;
  }
  const std::string_view columnsOfLine = text.substr(0, length);
  auto blankOnly = [](ColumnSet, char c) { return c == ' '; };
  if (((kSectorLengths >> length) & 1) == 0 ||
      !InLayout(columnsOfLine, kSectorDigits, kSectorFirsts, blankOnly)) {
    return ReadWideSectorLine(text, length, digits, store, numbers, valid);
  }
  const UsualCimLine line = LineOf(text, length);
  if (line.lineEnd == 0) return {};
  CimSectorFields fields;
  valid = ReadCimSectorLine(columnsOfLine, store, fields);
  numbers.sector = static_cast<std::uint16_t>(fields.sector);
  for (std::size_t i = 0; i < kWarpSlots; ++i) {
    numbers.warps[i] = static_cast<std::uint16_t>(fields.warps[i]);
  }
  return line;
}

// The port layout from shift columns on; with a shift, the digits before it and in the last
// columns of the amounts and percents.
bool InPortLayout(std::string_view text, std::size_t shift) {
  auto other = [](ColumnSet column, char c) {
    if ((kPort.signs & column) != 0) return c == ' ' || c == '-';
    if ((kPort.percentSigns & column) != 0) return c == '%';
    return c == ' ';
  };
  const std::string_view columns = text.substr(shift, kPortLineEnd);
  if (!InLayout(columns, kPort.digits, kPort.firsts, other)) return false;
  if (shift == 0) return true;
  for (std::size_t i = 0; i < kPortLineEnd; ++i) {
    const ColumnSet column = ColumnSet{1} << i;
    if (((kPort.lasts | kWideSectorDigits) & column) != 0 && !IsDigit(columns[i])) return false;
  }
  return std::all_of(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(shift), IsDigit);
}

UsualCimLine ReadUsualCimPortLine(std::string_view text, const SectorStore& store,
                                  PortRecord& record, bool& valid) {
  UsualCimLine line = LineOf(text, kPortLineEnd);
  std::size_t shift = 0;
  if (line.lineEnd == 0) {
    shift = kWideSectorShift;
    line = LineOf(text, kPortLineEnd + shift);
  }
  if (line.lineEnd == 0 || !InPortLayout(text, shift)) return {};
  CimPortFields fields;
  valid = ReadCimPortLine(text.substr(0, line.size), store, fields);
  record = PortRecord{};
  record.Sector = static_cast<std::uint16_t>(fields.sector);
  for (std::size_t c = 0; c < 3; ++c) {
    record.Amount[c] = static_cast<std::int16_t>(fields.amount[c]);
    record.Percent[c] = static_cast<std::uint8_t>(fields.percent[c]);
  }
  record.Class = ClassFromTrades(record);
  return line;
}

#endif

}  // namespace nvq
