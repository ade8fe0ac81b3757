#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace nvq {

// The value of a decimal text, or 0 when it is not one. Blanks around the text are ignored;
// what remains must be an optional "-", optional blanks and one or more digits, with a value in
// -32768..32767. So "  26" is 26, "- 2910" is -2910, and "", "12ab" and "32768" are 0.
int TextToInt(std::string_view text);

// Value right-aligned in width columns ("-" for negatives); a wider number is not cut.
std::string IntToText(long value, int width);
// Value without blanks.
std::string IntToTextBare(long value);
std::string SpaceString(int count);
// The columns a list gives every sector number of a universe of sectorCount sectors: the four
// digits of the largest universe of the database file, or as many as sectorCount has.
inline int SectorDigits(long sectorCount) {
  int digits = 4;
  for (long limit = 10000; sectorCount >= limit; limit *= 10) ++digits;
  return digits;
}
// kPortClassTexts for classes 1..8; "???" otherwise.
std::string PortClassText(int portClass);
inline int AbsInt(int value) {
  return value < 0 ? -value : value;
}

inline bool StartsWith(std::string_view text, std::string_view prefix) {
  return text.substr(0, prefix.size()) == prefix;
}

// The last component of a path: "nosuch.dtb" of "/home/me/nosuch.dtb".
std::string BaseName(std::string_view path);

}  // namespace nvq
