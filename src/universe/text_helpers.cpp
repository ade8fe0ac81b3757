/*
 * Converts numbers to and from text and builds small pieces of text such as padding, port classes
 * and file names. TextToInt has no separate error result: a caller cannot tell a malformed text
 * from a real zero.
 */
#include "universe/text_helpers.h"

#include "universe/records.h"

namespace nvq {

int TextToInt(std::string_view text) {
  std::size_t first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return 0;
  std::size_t last = text.find_last_not_of(' ');
  text = text.substr(first, last - first + 1);

  bool negative = false;
  if (text.front() == '-') {
    negative = true;
    text.remove_prefix(1);
    std::size_t digits = text.find_first_not_of(' ');
    if (digits == std::string_view::npos) return 0;
    text.remove_prefix(digits);
  }
  if (text.empty()) return 0;
  long value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return 0;
    value = value * 10 + (c - '0');
    // Tested after each digit, so a long row of digits cannot overflow value. 32768 passes here
    // because "-32768" needs it; without a sign it is turned away by the range test below.
    if (value > 32768) return 0;
  }
  if (negative) value = -value;
  if (value < -32768 || value > 32767) return 0;
  return static_cast<int>(value);
}

std::string IntToText(long value, int width) {
  std::string text = std::to_string(value);
  if (static_cast<int>(text.size()) < width) {
    text.insert(0, static_cast<std::size_t>(width) - text.size(), ' ');
  }
  return text;
}

std::string IntToTextBare(long value) {
  return std::to_string(value);
}

std::string SpaceString(int count) {
  return count > 0 ? std::string(static_cast<std::size_t>(count), ' ') : std::string();
}

std::string PortClassText(int portClass) {
  if (portClass < 1 || portClass > 8) return "???";
  return std::string(kPortClassTexts[static_cast<std::size_t>(portClass - 1)]);
}

std::string BaseName(std::string_view path) {
  // A path without a slash is returned whole, and one ending in a slash gives an empty text.
  const std::size_t slash = path.rfind('/');
  return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

}  // namespace nvq
