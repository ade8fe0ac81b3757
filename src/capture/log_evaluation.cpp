#include "capture/log_evaluation.h"

#include "capture/capture_line_reader.h"
#include "capture/capture_progress.h"
#include "capture/capture_scanning.h"
#include "capture/log_displays.h"
#include "universe/text_helpers.h"

namespace nvq {

using detail::kCourseMark;
using detail::kSectorMark;

LogEvaluationResult EvaluateLogFile(const std::string& fileName, SectorStore& store, FileSystem& fs,
                                    OperationFeedback& feedback, const CaptureOptions& options) {
  LogEvaluationResult result;
  result.fileName = fileName;
  result.sectorCount = store.SectorCount();
  if (fileName.empty()) return result;
  const std::unique_ptr<ByteSource> source = fs.OpenForReading(fileName);
  if (!source) {
    result.openError = fs.WhyCannotOpen(fileName);
    return result;
  }
  result.opened = true;

  const std::uint64_t size = fs.FileSize(fileName).value_or(0);
  CaptureLineReader reader(*source, options.stripAnsi);
  CaptureProgress progress(feedback.NewProgressBox(kEvaluatingLogText, static_cast<double>(size)),
                           size);
  CourseText course;
  std::uint64_t position = 0;  // each line of the main loop counts its length and a line end
  // A sector display that another one cut off leaves that line to be handled as if just read.
  bool pending = false;
  while (pending || !reader.Eof()) {
    const std::string_view line = pending ? reader.Line() : reader.ReadLine();
    if (!pending) {
      position += line.size() + 2;
      progress.Refresh(position);
      ++result.lines;
    }
    pending = false;
    // A colour code at the start of a line is what hides a display from the marks below; only
    // the first byte is looked at, to keep the loop fast.
    const bool control =
        !line.empty() && static_cast<unsigned char>(line[0]) < 0x20 && line[0] != '\t';
    if (control) ++result.controlLines;
    // Most lines begin with none of the marks.
    if (line.empty() || (line[0] != 'C' && line[0] != 'S' && line[0] != 'T')) continue;
    // The prompt holds square brackets, which the filter refuses, so it is tested before it.
    if (!detail::IsTradePrompt(line)) {
      const bool sector = line.starts_with(kSectorMark);
      if (!(sector || line.starts_with(kCourseMark))) continue;
      if (!IsCaptureLine(line)) {
        if (!control) ++result.controlLines;
        continue;
      }
      if (sector) {
        ++result.sectorDisplays;
        const detail::SectorDisplayEnd end = detail::EvaluateSectorDisplay(reader, store);
        if (end.sector > store.SectorCount()) ++result.displaysAbove;
        if (end.nextDisplay) {
          pending = true;
          continue;
        }
      }
    }
    if (detail::IsTradePrompt(reader.Line()) && detail::EvaluateTradeReport(reader, store)) {
      ++result.portReports;
    }
    if (reader.Line().starts_with(kCourseMark)) {
      ++result.courses;
      detail::EvaluateCourse(reader, store, course);
    }
  }
  result.readError = reader.ReadError();
  return result;
}

std::string LogSummaryLine(const LogEvaluationResult& result) {
  return "Learned: " + std::to_string(result.sectorDisplays) + " sector displays, " +
         std::to_string(result.portReports) + " port reports, " + std::to_string(result.courses) +
         " courses; " + std::to_string(result.controlLines) + " lines skipped";
}

std::vector<CaptureMessage> LogEvaluationMessages(const LogEvaluationResult& result) {
  if (!result.opened) {
    if (result.fileName.empty()) return {};
    return {{BaseName(result.fileName) + ": " + result.openError, ""}};
  }
  std::vector<CaptureMessage> messages;
  if (result.readError) messages.push_back(ReadErrorMessage());
  messages.push_back({LogSummaryLine(result), ""});
  if (result.lines > 0 && result.controlLines * 2 > result.lines) {
    messages.push_back({kColourCodesAdvice, ""});
  }
  if (result.displaysAbove > 0) {
    messages.push_back({std::to_string(result.displaysAbove) + " displays named sectors above " +
                            std::to_string(result.sectorCount) +
                            ": the universe may be larger than this database",
                        ""});
  }
  return messages;
}

}  // namespace nvq
