/*
 * Ties a text line to a 32-bit number. SetValue writes the digits into the text and reads parse
 * that text again, so no second copy of the number can fall out of step. AcceptsCharacter looks at
 * one character, ParseWholeNumber at the whole text, and Valid adds the range test.
 */
#include "ui/num_input_line.h"

#include <string>

#include "ui/application.h"
#include "ui/message_box.h"
#include "ui/static_text.h"

namespace nvq::ui {

std::optional<std::int32_t> ParseWholeNumber(std::string_view text) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  bool negative = false;
  if (!text.empty() && text.front() == '-') {
    negative = true;
    text.remove_prefix(1);
  }
  if (text.empty()) return std::nullopt;
  std::int64_t value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + (c - '0');
    // Tested after each digit so that the 64-bit sum cannot overflow. The bound is one above the
    // largest result because "-2147483648" must pass; without the minus sign the same digits fail
    // the test below.
    if (value > 2147483648LL) return std::nullopt;
  }
  if (negative) value = -value;
  if (value > 2147483647LL) return std::nullopt;
  return static_cast<std::int32_t>(value);
}

NumInputLine::NumInputLine(const Rect& bounds, int maxLength, std::int32_t min, std::int32_t max)
    : InputLine(bounds, maxLength), min_(min), max_(max) {}

void NumInputLine::SetValue(std::int32_t value) {
  SetText(std::to_string(value));
}

std::optional<std::int32_t> NumInputLine::ParsedValue() const {
  return ParseWholeNumber(Text());
}

// Order is left to the parser: "5-3" passes here but parses to nullopt.
bool NumInputLine::AcceptsCharacter(std::uint8_t ch) const {
  return (ch >= '0' && ch <= '9') || ch == '-' || ch == ' ';
}

bool NumInputLine::Valid(Command command) {
  if (command == cmValid || command == cmCancel || command == cmClose) return true;
  const std::optional<std::int32_t> value = ParsedValue();
  if (value && *value >= min_ && *value <= max_) return true;
  Select();
  SelectAll();
  // Without an application there is no message, but the answer is still no.
  if (Application* app = App()) {
    MessageBox(*app,
               std::string(1, kCentreMark) + "Enter a number from " + std::to_string(min_) +
                   " to " + std::to_string(max_) + ".",
               kMessageError | kButtonOK);
  }
  return false;
}

}  // namespace nvq::ui
