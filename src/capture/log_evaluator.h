#pragma once

#include <array>
#include <string_view>

#include "capture/course_text.h"
#include "capture/log_displays.h"
#include "universe/sector_store.h"

namespace nvq {

// What an evaluation found, for the summary after it.
struct LogEvaluationCounts {
  long sectorDisplays = 0;
  long portReports = 0;  // trade reports that reached their commerce table
  long courses = 0;
  long lines = 0;          // lines looked at between displays
  long controlLines = 0;   // of those, skipped for control codes or other control bytes
  long displaysAbove = 0;  // sector displays of numbers above the universe's sector count
};

// Stores what the sector displays, port trade reports and plotted courses of a game session
// show, fed one line at a time as the lines come: from a log file, or live from a connection.
// Nothing waits for the end; a display whose lines are still to come is completed when they
// come. The same lines give the same store however they are fed.
class LogEvaluator {
 public:
  explicit LogEvaluator(SectorStore& store) : store_(store) {}

  // The next line of the session, without its line end.
  void Take(std::string_view line) {
    // Most lines lie between displays and begin with none of their marks: they are only counted,
    // here without a call, which is a good part of the time of a long log.
    if (step_ == Step::kScan &&
        (line.empty() || kPassedOver[static_cast<unsigned char>(line[0])])) {
      ++counts_.lines;
      return;
    }
    TakeLine(line);
  }
  // The end of the session: a display still open ends as the end of a log file ends it (the
  // rows of a trade report that never came count as empty, a course whose lines began is
  // stored, a course display without any line is not). The evaluator can then begin anew.
  void Finish();
  const LogEvaluationCounts& Counts() const { return counts_; }

 private:
  enum class Step {
    kScan,         // between displays
    kSectorLines,  // after "Sector  :", up to "Warps to "
    kTradeLines,   // the six lines after the prompt
    kTradeRule,    // up to the commerce table's rule
    kTradeRows,    // the three rows
    kCourseFirst,  // the line after "The shortest path", taken whatever it holds
    kCourseLines,  // the lines that go on with the course
  };

  // The first bytes of the lines that Scan only counts.
  static constexpr std::array<bool, 256> kPassedOver = [] {
    std::array<bool, 256> passed{};
    for (int c = 0; c < 256; ++c) passed[c] = c >= 0x20 || c == '\t';
    for (const char c : {'C', 'S', 'T'}) passed[static_cast<unsigned char>(c)] = false;
    return passed;
  }();

  void TakeLine(std::string_view line);
  // A line between displays; counted unless a display that it cut off has counted it already.
  void Scan(std::string_view line, bool counted);
  void SectorLine(std::string_view line);
  // The line a sector display stopped at may begin a trade report or a course.
  void AfterSectorDisplay(std::string_view line);
  // The line a trade report stopped at may begin a course.
  void AfterTradeReport(std::string_view line);
  void StoreTrade();

  SectorStore& store_;
  Step step_ = Step::kScan;
  int lines_ = 0;  // lines taken in this step
  long sector_ = 0;
  std::array<detail::TradeRow, detail::kTradeProducts> rows_{};
  CourseText course_;
  LogEvaluationCounts counts_;
};

}  // namespace nvq
