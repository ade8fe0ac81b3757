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

// Whether a screen line goes on with the course display above it. Hosts wrap a long course
// anywhere and may indent the rest: after any blanks the line begins with a digit, ">" or an
// unexplored sector in parentheses.
inline bool ContinuesCourse(std::string_view line) {
  const std::size_t first = line.find_first_not_of(' ');
  if (first == std::string_view::npos) return false;
  const char c = line[first];
  return (c >= '0' && c <= '9') || c == '>' || c == '(';
}

}  // namespace nvq
