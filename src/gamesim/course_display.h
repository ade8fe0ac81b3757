#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "gamesim/game_world.h"

namespace nvq {

// Where a course too long for one screen line is broken.
enum class CourseWrap {
  kBeforeSector,  // "... > 17 >" then "(18) > 19": the next line begins with the sector
  kBeforeArrow,   // "... > 17" then "> (18) > 19": the next line begins with ">"
};

inline constexpr std::size_t kCourseLineWidth = 79;  // an 80-column screen never wraps it

// The lines of a course display after its heading: the sectors joined by " > ", those the
// player has not explored in parentheses, no line longer than kCourseLineWidth.
std::vector<std::string> CourseLines(const GameWorld& world, const std::vector<std::uint16_t>& path,
                                     CourseWrap wrap);

// "The shortest path (H hops, T turns) from sector A to sector B is:"
std::string CourseHeading(const std::vector<std::uint16_t>& path);

}  // namespace nvq
