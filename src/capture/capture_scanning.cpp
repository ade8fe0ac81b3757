/*
 * Checks captured lines and course texts and turns them into sector numbers, warps and port
 * figures. A course text goes through CourseNumbers, which must accept the whole of it before
 * EvaluateCoursePath stores a first step or ReadCoursePath hands out the list. Report lines are
 * read by fixed columns, or through a FieldCursor when HasWideNumber finds a number too wide for
 * them; both ways fill the same fields and return whether they are valid. Only the course
 * evaluation changes the store, through its CurSector; the line readers ask it for the sector
 * range.
 */
#include "capture/capture_scanning.h"

#include <array>
#include <cstdint>

#include "universe/text_helpers.h"

namespace nvq {
namespace {

// Whatever is not listed stays false: control bytes such as tab and ESC, and also "$", "&" and
// "@".
constexpr std::array<bool, 256> MakeCaptureCharacters() {
  std::array<bool, 256> accepted{};
  for (int c : {0x20, 0x21, 0x22, 0x23, 0x25, 0x27}) accepted[c] = true;
  for (int c = 0x28; c <= 0x3F; ++c) accepted[c] = true;
  for (int c = 0x41; c <= 0x5A; ++c) accepted[c] = true;
  for (int c = 0x61; c <= 0x7A; ++c) accepted[c] = true;
  // The letters with umlauts and the sharp s of code page 437.
  for (int c : {0x81, 0x84, 0x8E, 0x94, 0x99, 0x9A, 0xE1}) accepted[c] = true;
  return accepted;
}
constexpr std::array<bool, 256> kCaptureCharacters = MakeCaptureCharacters();

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

bool IsCourseCharacter(char c) {
  return IsDigit(c) || c == ' ' || c == '(' || c == ')' || c == '>';
}

// The sector numbers of a course text in order; false when the course must not be stored.
bool CourseNumbers(std::string_view text, long sectorCount,
                   std::array<std::uint16_t, kMaxCourseSteps>& list, std::size_t& count) {
  count = 0;
  long value = 0;  // of the pending digits; an empty digit string is 0
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (IsDigit(c)) {
      // The cap keeps a long digit string from overflowing and still out of range: with 5000
      // sectors, "50011" goes 5, 50, 500, 5001 and stays at 5001, which is refused below.
      value = std::min(value * 10 + (c - '0'), sectorCount + 1);
    } else if (!IsCourseCharacter(c)) {
      return false;
    }
    const bool last = i + 1 == text.size();
    // A blank or parenthesis inside the text leaves the digits pending, so "1 2 > 3" gives 12 and
    // 3.
    const bool complete = c == '>' || last;
    if (!complete) continue;
    if (count == kMaxCourseSteps || value < 1 || value > sectorCount) return false;
    list[count++] = static_cast<std::uint16_t>(value);
    value = 0;
  }
  // An empty text is accepted with a count of 0.
  return true;
}

// Adds b to the first free slot of a unless a is explored or already leads to b. A step that
// stays in its sector ("7 > 7", or "0007 > 7") is no warp and stores nothing.
void AddCourseStep(SectorStore& store, long a, std::uint16_t b) {
  if (a == b) return;
  store.GetSector(a);
  if (store.CurSector.Explored != 0) return;
  for (std::size_t i = 0; i < kWarpSlots; ++i) {
    const std::uint16_t slot = store.CurSector.Warps[i];
    // Slots fill from the front, so the first 0 also ends the search for b.
    if (slot == b) return;
    if (slot == 0) {
      store.CurSector.Warps[i] = b;
      store.PutSector(a);
      return;
    }
  }
}

bool IsBlank(char c) {
  return c == ' ' || c == '\t';
}

// Whether a run of digits in the text is longer than the four columns of a field; with firstOnly,
// only the first run is looked at.
bool HasWideNumber(std::string_view text, bool firstOnly) {
  std::size_t run = 0;
  for (char c : text) {
    if (IsDigit(c)) {
      if (++run > 4) return true;
    } else {
      // Leading blanks do not end the search, as no run has begun yet.
      if (firstOnly && run > 0) return false;
      run = 0;
    }
  }
  return false;
}

// The fields of a line apart by blanks, one by one.
class FieldCursor {
 public:
  explicit FieldCursor(std::string_view line) : line_(line) {}
  // The next field; empty after the last.
  std::string_view Next() {
    while (at_ < line_.size() && IsBlank(line_[at_])) ++at_;
    const std::size_t first = at_;
    while (at_ < line_.size() && !IsBlank(line_[at_])) ++at_;
    // Past the end this is an empty view at line_.size(), so further calls stay harmless and keep
    // returning empty. The views point into the caller's line, which must outlive them.
    return line_.substr(first, at_ - first);
  }

 private:
  std::string_view line_;
  std::size_t at_ = 0;
};

// The value of a field of digits only, or -1 when it is not one or has more than kMaxDigits.
constexpr std::size_t kMaxDigits = 6;
// Six digits at most keep the value within an int. An empty field gives -1 too, so a caller that
// allows missing fields has to test for that first.
int DigitsValue(std::string_view field) {
  if (field.empty() || field.size() > kMaxDigits) return -1;
  int value = 0;
  for (char c : field) {
    if (!IsDigit(c)) return -1;
    value = value * 10 + (c - '0');
  }
  return value;
}

bool ReadWideSectorLine(std::string_view line, const SectorStore& store, CimSectorFields& fields) {
  FieldCursor cursor(line);
  fields.sector = DigitsValue(cursor.Next());
  bool valid = store.ValidSector(fields.sector);
  int previous = 1;
  for (std::size_t i = 0; i < kWarpSlots; ++i) {
    const std::string_view field = cursor.Next();
    const int warp = field.empty() ? 0 : DigitsValue(field);
    fields.warps[i] = warp;
    if (warp < 0 || warp > store.SectorCount()) valid = false;
    // Warps must stand without gaps: 7, 0, 9 is invalid because 9 follows a 0. Starting previous
    // at 1 lets the first warp pass.
    if (warp > 0 && previous == 0) valid = false;
    previous = warp;
  }
  // A seventh warp, or anything else left over, makes the line invalid.
  return valid && cursor.Next().empty();
}

bool ReadWidePortLine(std::string_view line, const SectorStore& store, CimPortFields& fields) {
  FieldCursor cursor(line);
  fields.sector = DigitsValue(cursor.Next());
  bool valid = store.ValidSector(fields.sector);
  for (std::size_t c = 0; c < 3; ++c) {
    std::string_view amount = cursor.Next();
    bool negative = false;
    // A sign standing apart is a field of its own, so the digits are in the next one.
    if (amount == "-") {
      negative = true;
      amount = cursor.Next();
    } else if (amount.starts_with('-')) {
      negative = true;
      amount.remove_prefix(1);
    }
    const int magnitude = DigitsValue(amount);
    std::string_view percent = cursor.Next();
    const bool percentSign = percent.ends_with('%');
    if (percentSign) percent.remove_suffix(1);
    fields.amount[c] = negative ? -magnitude : magnitude;
    fields.percent[c] = DigitsValue(percent);
    // The magnitude is tested rather than the stored amount: an unreadable amount after a minus
    // sign is -1 negated, and the resulting 1 would look in range.
    if (magnitude < 0 || magnitude > 9999 || !percentSign || fields.percent[c] < 0 ||
        fields.percent[c] > 100) {
      valid = false;
    }
  }
  return valid && cursor.Next().empty();
}

}  // namespace

bool IsCaptureLine(std::string_view line) {
  for (char c : line) {
    // Where char is signed, a code page 437 letter such as 0x81 would be a negative index without
    // the cast.
    if (!kCaptureCharacters[static_cast<unsigned char>(c)]) return false;
  }
  return true;
}

void EvaluateCoursePath(const CourseText& text, SectorStore& store) {
  if (text.Overflow) return;
  std::array<std::uint16_t, kMaxCourseSteps> list;
  std::size_t count = 0;
  if (!CourseNumbers(text.View(), store.SectorCount(), list, count)) return;
  // Neighbours in the list form the steps: 1, 2, 3 stores 1 -> 2 and 2 -> 3. Fewer than two
  // numbers store nothing.
  for (std::size_t i = 1; i < count; ++i) AddCourseStep(store, list[i - 1], list[i]);
}

bool ReadCoursePath(const CourseText& text, long sectorCount, std::vector<std::uint16_t>& sectors) {
  sectors.clear();
  if (text.Overflow) return false;
  std::array<std::uint16_t, kMaxCourseSteps> list;
  std::size_t count = 0;
  if (!CourseNumbers(text.View(), sectorCount, list, count)) return false;
  sectors.assign(list.begin(), list.begin() + static_cast<std::ptrdiff_t>(count));
  return true;
}

bool ReadCimSectorLine(std::string_view line, const SectorStore& store, CimSectorFields& fields) {
  if (HasWideNumber(line, false)) return ReadWideSectorLine(line, store, fields);
  fields.sector = FieldToInt(Columns(line, 1, 4));
  bool valid = store.ValidSector(fields.sector);
  int previous = 1;
  for (std::size_t i = 1; i <= kWarpSlots; ++i) {
    // Warp 1 is in columns 6 to 9, warp 2 in 11 to 14. Columns beyond the end of a short line are
    // empty and read as 0, an empty slot.
    const int warp = FieldToInt(Columns(line, 5 * i + 1, 5 * i + 4));
    fields.warps[i - 1] = warp;
    if (warp < 0 || warp > store.SectorCount()) valid = false;
    if (warp > 0 && previous == 0) valid = false;
    // The separating column is checked only before a warp that is there, since a short line may
    // end before it.
    if (warp != 0 && Columns(line, 5 * i, 5 * i) != " ") valid = false;
    previous = warp;
  }
  return valid;
}

bool ReadCimPortLine(std::string_view line, const SectorStore& store, CimPortFields& fields) {
  // Only the sector number decides: an amount field has six columns, so a long number there can
  // still fit the layout.
  if (HasWideNumber(line, true)) return ReadWidePortLine(line, store, fields);
  fields.sector = FieldToInt(Columns(line, 1, 4));
  bool valid = store.ValidSector(fields.sector);
  for (std::size_t c = 1; c <= 3; ++c) {
    // For c = 1 the amount is in columns 6 to 11, the percent in 13 to 15 and its sign in 16; each
    // further product is 12 columns on.
    const int amount = FieldToInt(Columns(line, 12 * c - 6, 12 * c - 1));
    const int percent = FieldToInt(Columns(line, 12 * c + 1, 12 * c + 3));
    fields.amount[c - 1] = amount;
    fields.percent[c - 1] = percent;
    if (amount < -9999 || amount > 9999 || percent < 0 || percent > 100) valid = false;
    // This also refuses a line cut short, whose missing amounts and percents would read as 0 and
    // be in range.
    if (Columns(line, 12 * c + 4, 12 * c + 4) != "%") valid = false;
  }
  return valid;
}

bool IsCimSectorLine(std::string_view line, const SectorStore& store) {
  CimSectorFields fields;
  return ReadCimSectorLine(line, store, fields);
}

bool IsCimPortLine(std::string_view line, const SectorStore& store) {
  CimPortFields fields;
  return ReadCimPortLine(line, store, fields);
}

}  // namespace nvq
