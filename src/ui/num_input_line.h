#pragma once

#include <cstdint>
#include <optional>

#include "ui/input_line.h"

namespace nvq::ui {

// An input line for a whole number in min..max, exchanged as a 32-bit value. It takes only
// digits, a minus sign and blanks, and refuses to let its dialog end (other than by Cancel)
// while its text is not a number in range: it then says which range it accepts and takes the
// focus.
class NumInputLine : public InputLine {
 public:
  NumInputLine(const Rect& bounds, int maxLength, std::int32_t min, std::int32_t max);

  // The number in the line; 0 while the text is not one.
  std::int32_t Value() const { return ParsedValue().value_or(0); }
  void SetValue(std::int32_t value);
  // The number the text holds, blanks around it allowed; nullopt when it is none.
  std::optional<std::int32_t> ParsedValue() const;
  std::int32_t Min() const { return min_; }
  std::int32_t Max() const { return max_; }

  bool Valid(Command command) override;

 protected:
  bool AcceptsCharacter(std::uint8_t ch) const override;

 private:
  std::int32_t min_;
  std::int32_t max_;
};

// The number a text holds ("  26", "-120"); nullopt when it is empty, has anything else in it,
// or does not fit into 32 bits.
std::optional<std::int32_t> ParseWholeNumber(std::string_view text);

}  // namespace nvq::ui
