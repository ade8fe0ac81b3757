#include "capture/log_evaluation.h"

#include "capture/capture_line_reader.h"
#include "capture/capture_progress.h"
#include "capture/log_evaluator.h"
#include "universe/text_helpers.h"

namespace nvq {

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
  LogEvaluator evaluator(store);
  std::uint64_t position = 0;  // each line counts its length and a line end
  while (!reader.Eof()) {
    const std::string_view line = reader.ReadLine();
    position += line.size() + 2;
    progress.Refresh(position);
    evaluator.Take(line);
  }
  evaluator.Finish();
  const LogEvaluationCounts& counts = evaluator.Counts();
  result.sectorDisplays = counts.sectorDisplays;
  result.portReports = counts.portReports;
  result.courses = counts.courses;
  result.lines = counts.lines;
  result.controlLines = counts.controlLines;
  result.displaysAbove = counts.displaysAbove;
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
