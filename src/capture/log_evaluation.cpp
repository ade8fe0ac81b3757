#include "capture/log_evaluation.h"

#include "capture/capture_line_pipeline.h"
#include "capture/capture_progress.h"
#include "capture/log_evaluator.h"
#include "universe/text_helpers.h"

namespace nvq {
namespace {

constexpr char kEscape = 0x1B;
constexpr std::size_t kScanBlock = 64 * 1024;
// Fewer things learned than one per this many lines is "almost nothing".
constexpr long kLinesPerLearned = 100;

bool MostLinesControl(const LogEvaluationResult& result) {
  return result.lines > 0 && result.controlLines * 2 > result.lines;
}

bool LearnedAlmostNothing(const LogEvaluationResult& result) {
  const long learned = result.sectorDisplays + result.portReports + result.courses;
  return learned * kLinesPerLearned <= result.lines;
}

bool SameFile(const std::optional<FileStamp>& a, const std::optional<FileStamp>& b) {
  return a && b && a->device == b->device && a->inode == b->inode;
}

// A second pass over the file, made only when the evaluation learned (almost) nothing.
bool HoldsEscapes(ByteSource& source) {
  if (!source.Rewind()) return false;
  std::string block(kScanBlock, '\0');
  while (true) {
    const std::ptrdiff_t got = source.Read(block.data(), block.size());
    if (got <= 0) return false;
    const std::string_view read(block.data(), static_cast<std::size_t>(got));
    if (read.find(kEscape) != std::string_view::npos) return true;
  }
}

}  // namespace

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
  CaptureProgress progress(feedback.NewProgressBox(kEvaluatingLogText, static_cast<double>(size)),
                           size);
  LogEvaluator evaluator(store);
  {
    // Reading and splitting (and stripping) take about as long as evaluating: on a thread of
    // their own they go on while the lines before are evaluated. Stripping takes longer, so a
    // large file is opened a second time and shared by two such threads. (A file whose size is
    // not known, a pipe, is read by one.)
    std::unique_ptr<ByteSource> second;
    if (options.stripAnsi && size >= 2 * CaptureLineStream::kStretchBytes) {
      second = fs.OpenForReading(fileName);
      // The name may lead to another file by now (a log rotated by a rename): both threads must
      // read the same one.
      if (second && !SameFile(source->Stamp(), second->Stamp())) second.reset();
    }
    CaptureLineStream lines(*source, std::move(second), options.stripAnsi);
    std::uint64_t position = 0;  // each line counts its length and a line end
    while (const CaptureLineBatch* batch = lines.Next()) {
      for (std::size_t i = 0; i < batch->LineCount(); ++i) {
        const std::string_view line = batch->Line(i);
        position += line.size() + 2;
        progress.Refresh(position);
        evaluator.Take(line);
      }
    }
    result.readError = lines.ReadError();
  }
  evaluator.Finish();
  const LogEvaluationCounts& counts = evaluator.Counts();
  result.sectorDisplays = counts.sectorDisplays;
  result.portReports = counts.portReports;
  result.courses = counts.courses;
  result.lines = counts.lines;
  result.controlLines = counts.controlLines;
  result.displaysAbove = counts.displaysAbove;
  if (!options.stripAnsi && !result.readError && result.lines > 0 && !MostLinesControl(result) &&
      LearnedAlmostNothing(result)) {
    result.holdsEscapes = HoldsEscapes(*source);
  }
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
  if (MostLinesControl(result) || result.holdsEscapes) {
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
