#include "capture/cim_evaluation.h"

#include <string_view>

#include "capture/byte_scan.h"
#include "capture/capture_line_reader.h"
#include "capture/capture_progress.h"
#include "capture/capture_scanning.h"
#include "capture/capture_store_updates.h"
#include "universe/text_helpers.h"

namespace nvq {
namespace {

constexpr std::string_view kPromptWord = "Computer";
constexpr std::string_view kPromptEnd = "(?=Help)? :";
constexpr std::string_view kReportEnd = "ENDINTERROG";

// One run over a CIM file: the first pass finds the last prompt, the second evaluates the
// report after it.
class CimEvaluation {
 public:
  CimEvaluation(ByteSource& source, std::uint64_t fileSize, std::unique_ptr<ProgressBox> box,
                SectorStore& store)
      : reader_(source, false), progress_(std::move(box), fileSize), store_(store) {}

  void Run(CimEvaluationResult& result) {
    RunPasses(result);
    result.readError = reader_.ReadError();
  }

 private:
  std::string_view Next() {
    reader_.ReadLine();
    position_ += reader_.Line().size() + 2;
    progress_.Refresh(position_);
    return reader_.Line();
  }
  bool AtEnd() { return reader_.Eof(); }

  void RunPasses(CimEvaluationResult& result);
  void FindLastPrompt();
  void EvaluateSectorList(CimEvaluationResult& result);
  void SkipToPortList();
  void EvaluatePortList(CimEvaluationResult& result);
  void StoreSectorLine(const CimSectorFields& fields);
  void StorePortLine(const CimPortFields& fields);

  CaptureLineReader reader_;
  CaptureProgress progress_;
  SectorStore& store_;
  std::uint64_t position_ = 0;  // each line counts its length and a line end
  std::uint32_t lastPrompt_ = 0;
  std::uint64_t reportEnd_ = 0;
};

void CimEvaluation::RunPasses(CimEvaluationResult& result) {
  FindLastPrompt();
  result.reportFound = lastPrompt_ != 0;
  if (reader_.ReadError() || !reader_.Rewind()) return;
  position_ = 0;
  progress_.Restart();
  progress_.SetTotal(reportEnd_);
  if (progress_.Shown()) {
    for (std::uint32_t i = 0; i < lastPrompt_; ++i) Next();
  } else {
    reader_.SkipLines(lastPrompt_);
  }
  if (lastPrompt_ == 0 || AtEnd()) return;
  EvaluateSectorList(result);
  SkipToPortList();
  EvaluatePortList(result);
}

void CimEvaluation::FindLastPrompt() {
  std::uint32_t lineNumber = 0;
  do {
    // Both marks hold a "?" or a "G"; most lines of a report hold neither. Without a progress
    // view to show the position of every line they are passed over in bulk.
    if (!progress_.Shown()) {
      lineNumber += static_cast<std::uint32_t>(reader_.SkipLinesWithout('?', 'G'));
      if (lineNumber > 0 && AtEnd()) break;
    }
    const std::string_view line = Next();
    ++lineNumber;
    if (FindEitherByte(line.data(), line.data() + line.size(), '?', 'G') == nullptr) continue;
    if (line.find(kPromptWord) != std::string_view::npos &&
        line.find(kPromptEnd) != std::string_view::npos) {
      lastPrompt_ = lineNumber;
      reportEnd_ = position_;
    }
    if (line.find(kReportEnd) != std::string_view::npos) reportEnd_ = position_;
  } while (!AtEnd());
}

// The line after the prompt is always evaluated; the list ends at an empty line, and the last
// line of the file is not evaluated.
void CimEvaluation::EvaluateSectorList(CimEvaluationResult& result) {
  Next();
  do {
    CimSectorFields fields;
    if (ReadCimSectorLine(reader_.Line(), store_, fields)) {
      StoreSectorLine(fields);
    } else {
      ++result.invalidSectorLines;
    }
  } while (!Next().empty() && !AtEnd());
}

void CimEvaluation::SkipToPortList() {
  while (!Next().starts_with(':') && !AtEnd()) {
  }
}

// Like the sector list, but a line whose sixth character is "0" is passed over uncounted. There
// is no port list when the file ended before it.
void CimEvaluation::EvaluatePortList(CimEvaluationResult& result) {
  if (AtEnd()) return;
  Next();
  do {
    const std::string_view line = reader_.Line();
    if (Columns(line, 6, 6) == "0") continue;
    CimPortFields fields;
    if (ReadCimPortLine(line, store_, fields)) {
      StorePortLine(fields);
    } else {
      ++result.invalidPortLines;
    }
  } while (!Next().empty() && !AtEnd());
}

void CimEvaluation::StoreSectorLine(const CimSectorFields& fields) {
  store_.GetSector(fields.sector);
  store_.CurSector.Explored = 1;
  for (std::size_t i = 0; i < kWarpSlots; ++i) {
    store_.CurSector.Warps[i] = static_cast<std::uint16_t>(fields.warps[i]);
  }
  store_.PutSector(fields.sector);
}

void CimEvaluation::StorePortLine(const CimPortFields& fields) {
  MarkPortSector(store_, fields.sector);
  const std::uint16_t k = FindOrAddPort(store_, fields.sector);
  if (k == 0) return;
  store_.GetPort(k);
  store_.CurPort.Sector = static_cast<std::uint16_t>(fields.sector);
  for (std::size_t c = 0; c < 3; ++c) {
    store_.CurPort.Amount[c] = static_cast<std::int16_t>(fields.amount[c]);
    store_.CurPort.Percent[c] = static_cast<std::uint8_t>(fields.percent[c]);
  }
  store_.PutPort(k);
  store_.SetClassFromTrades(k);
}

}  // namespace

CimEvaluationResult EvaluateCimFile(const std::string& fileName, bool showProgress,
                                    SectorStore& store, FileSystem& fs,
                                    OperationFeedback& feedback) {
  CimEvaluationResult result;
  if (fileName.empty()) return result;
  const std::unique_ptr<ByteSource> source = fs.OpenForReading(fileName);
  if (!source) return result;
  result.opened = true;
  const std::uint64_t size = fs.FileSize(fileName).value_or(0);
  std::unique_ptr<ProgressBox> box;
  if (showProgress) box = feedback.NewProgressBox(kEvaluatingCimText, static_cast<double>(size));
  CimEvaluation evaluation(*source, size, std::move(box), store);
  evaluation.Run(result);
  return result;
}

CimEvaluationResult EvaluateCimCommand(const std::string& fileName, SectorStore& store,
                                       FileSystem& fs, OperationFeedback& feedback) {
  return EvaluateCimFile(fileName, true, store, fs, feedback);
}

std::vector<CaptureMessage> CimEvaluationMessages(const CimEvaluationResult& result) {
  std::vector<CaptureMessage> messages;
  if (!result.opened) return messages;
  if (result.readError) {
    messages.push_back(ReadErrorMessage());
  } else if (!result.reportFound) {
    messages.push_back({kNoCimReportText, ""});
  }
  if (result.invalidSectorLines > 0 || result.invalidPortLines > 0) {
    messages.push_back({IntToTextBare(result.invalidSectorLines) + " invalid sector lines and",
                        IntToTextBare(result.invalidPortLines) + " invalid port lines."});
  }
  return messages;
}

}  // namespace nvq
