#include "capture/log_evaluation.h"

#include "capture/capture_line_reader.h"
#include "capture/capture_progress.h"
#include "capture/log_evaluator.h"

namespace nvq {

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
  LogEvaluator evaluator(store);
  std::uint64_t position = 0;  // each line counts its length and a line end
  while (!reader.Eof()) {
    const std::string_view line = reader.ReadLine();
    position += line.size() + 2;
    progress.Refresh(position);
    evaluator.Take(line);
  }
  evaluator.Finish();
  result.readError = reader.ReadError();
  return result;
}

std::vector<CaptureMessage> LogEvaluationMessages(const LogEvaluationResult& result) {
  if (result.opened && result.readError) return {ReadErrorMessage()};
  return {};
}

}  // namespace nvq
