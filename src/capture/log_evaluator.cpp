#include "capture/log_evaluator.h"

#include "capture/capture_scanning.h"

namespace nvq {

using detail::kCourseMark;
using detail::kSectorMark;

void LogEvaluator::TakeLine(std::string_view line) {
  switch (step_) {
    case Step::kScan:
      Scan(line, true);
      return;
    case Step::kSectorLines:
      SectorLine(line);
      return;
    case Step::kTradeLines:
      if (++lines_ < detail::kLinesToTradeChoice) return;
      if (line == detail::kTradeChoice) {
        step_ = Step::kTradeRule;
        lines_ = 0;
        return;
      }
      AfterTradeReport(line);
      return;
    case Step::kTradeRule:
      if (line == detail::kCommerceRule) {
        ++counts_.portReports;
        step_ = Step::kTradeRows;
        lines_ = 0;
        return;
      }
      if (++lines_ == detail::kDisplayLookahead) AfterTradeReport(line);
      return;
    case Step::kTradeRows:
      rows_[static_cast<std::size_t>(lines_)] = detail::ReadTradeRow(line);
      if (++lines_ < detail::kTradeProducts) return;
      StoreTrade();
      AfterTradeReport(line);
      return;
    case Step::kCourseFirst:
      course_.Clear();
      course_.Append(line);
      step_ = Step::kCourseLines;
      return;
    case Step::kCourseLines:
      if (ContinuesCourse(line)) {
        course_.Append(line);
        return;
      }
      // The line that ended the course is dropped.
      EvaluateCoursePath(course_, store_);
      step_ = Step::kScan;
      return;
  }
}

void LogEvaluator::Finish() {
  if (step_ == Step::kTradeRows) {
    for (auto j = static_cast<std::size_t>(lines_); j < rows_.size(); ++j) rows_[j] = {};
    StoreTrade();
  } else if (step_ == Step::kCourseLines) {
    EvaluateCoursePath(course_, store_);
  }
  step_ = Step::kScan;
}

void LogEvaluator::Scan(std::string_view line, bool counted) {
  if (counted) ++counts_.lines;
  // A colour code at the start of a line is what hides a display from the marks below; only the
  // first byte is looked at, to keep the loop fast.
  const bool control =
      !line.empty() && static_cast<unsigned char>(line[0]) < 0x20 && line[0] != '\t';
  if (control) ++counts_.controlLines;
  // Most lines begin with none of the marks.
  if (line.empty() || (line[0] != 'C' && line[0] != 'S' && line[0] != 'T')) return;
  // The prompt holds square brackets, which the filter refuses, so it is tested before it.
  if (!detail::IsTradePrompt(line)) {
    const bool sector = line.starts_with(kSectorMark);
    if (!(sector || line.starts_with(kCourseMark))) return;
    if (!IsCaptureLine(line)) {
      if (!control) ++counts_.controlLines;
      return;
    }
    if (sector) {
      ++counts_.sectorDisplays;
      sector_ = detail::EvaluateSectorLine(line, store_);
      if (sector_ > store_.SectorCount()) ++counts_.displaysAbove;
      step_ = Step::kSectorLines;
      lines_ = 0;
      return;
    }
  }
  AfterSectorDisplay(line);
}

void LogEvaluator::SectorLine(std::string_view line) {
  // A display cut off before its warp list must not take the next one's lines.
  if (line.starts_with(kSectorMark)) {
    step_ = Step::kScan;
    Scan(line, false);
    return;
  }
  if (line.starts_with(detail::kPortsMark)) detail::EvaluatePortLine(line, store_, sector_);
  const bool warps = line.starts_with(detail::kWarpsMark);
  if (++lines_ < detail::kDisplayLookahead && !warps && !line.empty()) return;
  if (warps) detail::EvaluateWarpList(line, store_, sector_);
  AfterSectorDisplay(line);
}

void LogEvaluator::AfterSectorDisplay(std::string_view line) {
  if (detail::IsTradePrompt(line)) {
    sector_ = FieldToInt(detail::PromptSectorText(line));
    step_ = Step::kTradeLines;
    lines_ = 0;
    return;
  }
  AfterTradeReport(line);
}

void LogEvaluator::AfterTradeReport(std::string_view line) {
  const bool course = line.starts_with(kCourseMark);
  if (course) ++counts_.courses;
  step_ = course ? Step::kCourseFirst : Step::kScan;
}

void LogEvaluator::StoreTrade() {
  detail::StoreTradeReport(store_, sector_, rows_);
}

}  // namespace nvq
