/*
 * Turns a path of sector numbers into the heading and the wrapped lines of a course display.
 * CourseLines grows one line token by token and pushes it out when the next token would not fit.
 */
#include "gamesim/course_display.h"

namespace nvq {

std::vector<std::string> CourseLines(const GameWorld& world, const std::vector<std::uint16_t>& path,
                                     CourseWrap wrap) {
  std::vector<std::string> lines;
  std::string line;
  for (std::size_t i = 0; i < path.size(); ++i) {
    const std::uint16_t s = path[i];
    const std::string token = world.explored[s] ? std::to_string(s) : "(" + std::to_string(s) + ")";
    if (i == 0) {
      line = token;
      continue;
    }
    const std::size_t piece = 3 + token.size();
    if (wrap == CourseWrap::kBeforeSector) {
      // Two columns stay free for the " >" that ends a broken line: at 72 characters a three-digit
      // explored sector needs 6 more, and 78 > 77 breaks the line.
      if (line.size() + piece > kCourseLineWidth - 2) {
        lines.push_back(line + " >");
        line = token;
      } else {
        line += " > " + token;
      }
    } else if (line.size() + piece > kCourseLineWidth) {
      lines.push_back(line);
      line = "> " + token;
    } else {
      line += " > " + token;
    }
  }
  if (!line.empty()) lines.push_back(line);
  return lines;
}

// path must not be empty, as both its ends are read; PlotCourse checks this first. Four sectors
// make 3 hops, and a hop counts as one turn.
std::string CourseHeading(const std::vector<std::uint16_t>& path) {
  const std::string hops = std::to_string(path.empty() ? 0 : path.size() - 1);
  return "The shortest path (" + hops + " hops, " + hops + " turns) from sector " +
         std::to_string(path.front()) + " to sector " + std::to_string(path.back()) + " is:";
}

}  // namespace nvq
