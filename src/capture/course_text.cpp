/*
 * Joins course lines end to end; after one that does not fit, later ones are refused until Clear.
 */
#include "capture/course_text.h"

#include <cstring>

namespace nvq {

void CourseText::Append(std::string_view text) {
  // With Length 1990, 10 characters still fit and 11 set Overflow.
  if (Overflow || text.size() > kCourseTextCells - Length) {
    Overflow = true;
    return;
  }
  std::memcpy(Text + Length, text.data(), text.size());
  Length = static_cast<std::uint16_t>(Length + text.size());
}

}  // namespace nvq
