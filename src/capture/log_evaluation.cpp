#include "capture/log_evaluation.h"

#include "capture/capture_line_reader.h"
#include "capture/capture_progress.h"
#include "capture/capture_scanning.h"
#include "capture/log_displays.h"

namespace nvq {

using detail::kCourseMark;
using detail::kSectorMark;

LogEvaluationResult EvaluateLogFile(const std::string& fileName, SectorStore& store, FileSystem& fs,
                                    OperationFeedback& feedback, const CaptureOptions& options) {
  LogEvaluationResult result;
  if (fileName.empty()) return result;
  const std::unique_ptr<ByteSource> source = fs.OpenForReading(fileName);
  if (!source) return result;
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
    }
    pending = false;
    // Most lines begin with none of the marks.
    if (line.empty() || (line[0] != 'C' && line[0] != 'S' && line[0] != 'T')) continue;
    // The prompt holds square brackets, which the filter refuses, so it is tested before it.
    if (!detail::IsTradePrompt(line)) {
      const bool sector = line.starts_with(kSectorMark);
      if (!(sector || line.starts_with(kCourseMark)) || !IsCaptureLine(line)) continue;
      if (sector && detail::EvaluateSectorDisplay(reader, store)) {
        pending = true;
        continue;
      }
    }
    if (detail::IsTradePrompt(reader.Line())) detail::EvaluateTradeReport(reader, store);
    if (reader.Line().starts_with(kCourseMark)) detail::EvaluateCourse(reader, store, course);
  }
  result.readError = reader.ReadError();
  return result;
}

std::vector<CaptureMessage> LogEvaluationMessages(const LogEvaluationResult& result) {
  if (result.opened && result.readError) return {ReadErrorMessage()};
  return {};
}

}  // namespace nvq
