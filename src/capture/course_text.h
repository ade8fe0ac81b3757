#pragma once

#include <cstdint>
#include <string_view>

namespace nvq {

inline constexpr std::size_t kCourseTextCells = 2000;

// One course display joined from the screen lines it was spread over, without separators.
struct CourseText {
  std::uint16_t Length = 0;
  char Text[kCourseTextCells] = {};
  // Set when a line did not fit: the text is incomplete and must not be evaluated.
  bool Overflow = false;

  void Clear() {
    Length = 0;
    Overflow = false;
  }
  // Appends text when it fits into the cells; otherwise only sets Overflow.
  void Append(std::string_view text);
  std::string_view View() const { return std::string_view(Text, Length); }
};

}  // namespace nvq
