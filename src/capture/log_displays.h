#pragma once

#include <string_view>

#include "capture/capture_line_reader.h"
#include "capture/course_text.h"
#include "universe/sector_store.h"

// The game displays that a session log is scanned for. Each starts on the reader's current line,
// reads further lines itself and leaves the line it stopped at in the reader for the tests that
// follow it.
namespace nvq::detail {

inline constexpr std::string_view kSectorMark = "Sector  :";
inline constexpr std::string_view kCourseMark = "The shortest path";

// The command prompt with the port command: begins with "Command", ends with "P".
bool IsTradePrompt(std::string_view line);
// The text between the last two square brackets; before the only one; empty without any.
std::string_view PromptSectorText(std::string_view line);

// "Sector  :" with its "Ports   :" and "Warps to " lines; leaves the line that ended it.
struct SectorDisplayEnd {
  long sector;  // the number the display names, stored or not
  // The line that ended it begins another sector display, which the caller then handles as a
  // line of its own: a display cut off before its warp list must not take the next one's lines.
  bool nextDisplay;
};
SectorDisplayEnd EvaluateSectorDisplay(CaptureLineReader& reader, SectorStore& store);
// The prompt, six lines up to "Enter your choice [T] ? T", the commerce table's rule and its
// three rows; leaves the last line read. True when the prompt led to a report.
bool EvaluateTradeReport(CaptureLineReader& reader, SectorStore& store);
// "The shortest path" and the course lines after it; the line that ended the course is dropped.
void EvaluateCourse(CaptureLineReader& reader, SectorStore& store, CourseText& course);

}  // namespace nvq::detail
