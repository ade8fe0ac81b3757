#include "capture/cim_evaluation.h"

#include <cstring>
#include <string_view>
#include <utility>

#include "capture/byte_scan.h"
#include "capture/capture_line_reader.h"
#include "capture/capture_progress.h"
#include "capture/capture_scanning.h"
#include "capture/capture_store_updates.h"
#include "capture/cim_usual_lines.h"
#include "capture/line_text_filter.h"
#include "universe/text_helpers.h"

namespace nvq {
namespace {

constexpr std::string_view kPromptWord = "Computer";
constexpr std::string_view kPromptEnd = "(?=Help)? :";
constexpr std::string_view kReportEnd = "ENDINTERROG";
constexpr std::string_view kHelpMark = "(?=Help)?";

// The interrogation mode's own prompt, ": " on a line of its own (colour codes passed over).
bool IsInterrogationPrompt(std::string_view line) {
  const std::string plain = LineTextFilter::TextOf(line, CaptureLineReader::kMaxLineLength);
  const std::size_t last = plain.find_last_not_of(' ');
  return last == 0 && plain[0] == ':';
}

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
    LeaveWorkingRecords();
  }

 private:
  std::string_view Next() {
    reader_.ReadLine();
    position_ += reader_.Line().size() + 2;
    progress_.Refresh(position_);
    return reader_.Line();
  }
  bool AtEnd() { return reader_.Eof(); }
  // The next line of a list into line; false at an empty line and at the last line of the file.
  // The end is asked before the text is taken: asking may refill the reader's buffer, which
  // moves the current line.
  bool NextListLine(std::string_view& line) {
    if (Next().empty() || AtEnd()) return false;
    line = reader_.Line();
    return true;
  }

  void RunPasses(CimEvaluationResult& result);
  void FindLastPrompt();
  void EvaluateSectorList(CimEvaluationResult& result);
  void EvaluateSectorLine(std::string_view line, CimEvaluationResult& result);
  void SkipToPortList();
  void EvaluatePortList(CimEvaluationResult& result);
  enum class Batch { kListEnded, kBufferRead, kOtherLine };
  template <typename Values, typename ReadUsual, typename StoreUsual>
  Batch EvaluateBufferedLines(ReadUsual readUsual, StoreUsual storeUsual);
  void EvaluatePortLine(std::string_view line, CimEvaluationResult& result, PortFinder& ports);
  void StoreSectorLine(const CimSectorNumbers& numbers);
  void StorePortLine(const PortRecord& record, PortFinder& ports);
  void LeaveWorkingRecords();

  CaptureLineReader reader_;
  CaptureProgress progress_;
  SectorStore& store_;
  std::uint64_t position_ = 0;  // each line counts its length and a line end
  std::uint32_t lastPrompt_ = 0;
  std::uint64_t afterPrompt_ = 0;  // where in the file the line after it begins
  std::uint64_t reportEnd_ = 0;
  // The records changed last, and the class port lastPort_ had before.
  int lastStored_ = 0;
  std::uint16_t lastPort_ = 0;
  std::uint8_t lastPortClass_ = 0;
};

void CimEvaluation::RunPasses(CimEvaluationResult& result) {
  FindLastPrompt();
  result.reportFound = lastPrompt_ != 0;
  // A progress view shows the second pass line by line from the start; without one the second
  // pass starts right after the prompt, which saves reading what came before it again.
  const bool shown = progress_.Shown();
  if (reader_.ReadError() || !reader_.RewindTo(shown ? 0 : afterPrompt_)) return;
  position_ = 0;
  progress_.Restart();
  progress_.SetTotal(reportEnd_);
  if (shown) {
    for (std::uint32_t i = 0; i < lastPrompt_; ++i) Next();
  }
  if (lastPrompt_ == 0 || AtEnd()) return;
  EvaluateSectorList(result);
  SkipToPortList();
  EvaluatePortList(result);
}

// A prompt line holds "Computer" and "(?=Help)? :". A host whose computer prompt has no ":"
// after its help mark shows it on a line of its own when the interrogation mode begins: the
// prompt line then ends with the ": " line after it, and as long as no sector line has come,
// each further ": " line after other output (the mode's menu) ends it anew. Colour codes in a
// prompt are passed over.
void CimEvaluation::FindLastPrompt() {
  std::uint32_t lineNumber = 0;
  bool colonMayFollow = false;  // the line before was a computer prompt without the ":"
  bool beforeSectors = false;   // in the interrogation mode, before its first sector line
  bool outputSince = false;     // since the last ": " line, lines other than empty ones came
  do {
    // The marks hold a "?" or a "G"; most lines of a report hold neither. Without a progress
    // view to show the position of every line they are passed over in bulk.
    if (!progress_.Shown() && !colonMayFollow && !beforeSectors) {
      lineNumber += static_cast<std::uint32_t>(reader_.SkipLinesWithout('?', 'G'));
      if (lineNumber > 0 && AtEnd()) break;
    }
    const std::string_view line = Next();
    ++lineNumber;
    const bool afterPrompt = std::exchange(colonMayFollow, false);
    if ((afterPrompt || beforeSectors) && IsInterrogationPrompt(line)) {
      if (afterPrompt || outputSince) {
        lastPrompt_ = lineNumber;
        afterPrompt_ = reader_.Offset();
        reportEnd_ = position_;
      }
      beforeSectors = true;
      outputSince = false;
      continue;
    }
    if (beforeSectors && !line.empty()) {
      CimSectorFields fields;
      beforeSectors = !ReadCimSectorLine(line, store_, fields);
      outputSince = true;
    }
    if (FindEitherByte(line.data(), line.data() + line.size(), '?', 'G') == nullptr) continue;
    std::string plain;
    std::string_view text = line;
    if (FindEitherByte(line.data(), line.data() + line.size(), AnsiStripper::kEsc, '\b') !=
        nullptr) {
      plain = LineTextFilter::TextOf(line, CaptureLineReader::kMaxLineLength);
      text = plain;
    }
    if (text.find(kPromptWord) != std::string_view::npos) {
      if (text.find(kPromptEnd) != std::string_view::npos) {
        lastPrompt_ = lineNumber;
        afterPrompt_ = reader_.Offset();
        reportEnd_ = position_;
        beforeSectors = false;
      } else {
        colonMayFollow = text.find(kHelpMark) != std::string_view::npos;
      }
    }
    if (text.find(kReportEnd) != std::string_view::npos) {
      reportEnd_ = position_;
      beforeSectors = false;
    }
  } while (!AtEnd());
}

// The line after the prompt is always evaluated; the list ends at an empty line, and the last
// line of the file is not evaluated.
void CimEvaluation::EvaluateSectorList(CimEvaluationResult& result) {
  EvaluateSectorLine(Next(), result);
  auto readUsual = [this](std::string_view text, CimSectorNumbers& numbers, bool& valid) {
    return ReadUsualCimSectorLine(text, store_, numbers, valid);
  };
  auto storeUsual = [this, &result](const CimSectorNumbers& numbers, bool valid) {
    if (valid) {
      StoreSectorLine(numbers);
    } else {
      ++result.invalidSectorLines;
    }
  };
  for (;;) {
    const Batch batch = EvaluateBufferedLines<CimSectorNumbers>(readUsual, storeUsual);
    if (batch == Batch::kListEnded) return;
    if (batch == Batch::kBufferRead) continue;
    std::string_view line;
    if (!NextListLine(line)) return;
    EvaluateSectorLine(line, result);
  }
}

// Some servers send NUL bytes inside their interrogation output; they are no part of the text.
std::string_view WithoutNul(std::string_view line, std::string& scratch) {
  if (line.find('\0') == std::string_view::npos) return line;
  scratch.clear();
  for (const char c : line) {
    if (c != '\0') scratch.push_back(c);
  }
  return scratch;
}

void CimEvaluation::EvaluateSectorLine(std::string_view line, CimEvaluationResult& result) {
  std::string scratch;
  line = WithoutNul(line, scratch);
  CimSectorFields fields;
  if (ReadCimSectorLine(line, store_, fields)) {
    // Valid: the numbers are within 0..SectorCount.
    CimSectorNumbers numbers;
    numbers.sector = static_cast<std::uint16_t>(fields.sector);
    for (std::size_t i = 0; i < kWarpSlots; ++i) {
      numbers.warps[i] = static_cast<std::uint16_t>(fields.warps[i]);
    }
    StoreSectorLine(numbers);
  } else {
    ++result.invalidSectorLines;
  }
}

void CimEvaluation::SkipToPortList() {
  while (!Next().starts_with(':') && !AtEnd()) {
  }
}

// Like the sector list. There is no port list when the file ended before it.
void CimEvaluation::EvaluatePortList(CimEvaluationResult& result) {
  if (AtEnd()) return;
  PortFinder ports(store_);
  EvaluatePortLine(Next(), result, ports);
  // The sixth column of a line in the usual layout holds a sign, never a "0".
  auto readUsual = [this](std::string_view text, PortRecord& record, bool& valid) {
    return ReadUsualCimPortLine(text, store_, record, valid);
  };
  auto storeUsual = [this, &result, &ports](const PortRecord& record, bool valid) {
    if (valid) {
      StorePortLine(record, ports);
    } else {
      ++result.invalidPortLines;
    }
  };
  for (;;) {
    const Batch batch = EvaluateBufferedLines<PortRecord>(readUsual, storeUsual);
    if (batch == Batch::kListEnded) return;
    if (batch == Batch::kBufferRead) continue;
    std::string_view line;
    if (!NextListLine(line)) return;
    EvaluatePortLine(line, result, ports);
  }
}

// Evaluates the lines of a list that follow one another in the usual layout in the reader's
// buffer, with readUsual(text, values, valid) and storeUsual(values, valid), and passes them to the
// reader at once. kOtherLine: the next line is to be read as usual.
template <typename Values, typename ReadUsual, typename StoreUsual>
CimEvaluation::Batch CimEvaluation::EvaluateBufferedLines(ReadUsual readUsual,
                                                          StoreUsual storeUsual) {
  const std::string_view unread = reader_.Unread();
  std::size_t at = 0;  // where the next line begins
  std::size_t last = 0;
  std::size_t lastSize = 0;
  std::uint64_t position = position_;
  Values values;
  bool valid = false;
  for (;;) {
    const UsualCimLine line =
        readUsual(std::string_view(unread.data() + at, unread.size() - at), values, valid);
    if (line.lineEnd == 0) break;
    const std::size_t next = at + line.size + line.lineEnd;
    position += line.size + 2;
    progress_.Refresh(position);
    // Only where the buffer ends, or CRs stand between lines, can the file end with this line.
    if (next == unread.size() || unread[next] == '\r') {
      position_ = position;
      reader_.TakeLines(next, at, line.size);
      if (AtEnd()) return Batch::kListEnded;
      storeUsual(values, valid);
      return Batch::kBufferRead;
    }
    storeUsual(values, valid);
    last = at;
    lastSize = line.size;
    at = next;
  }
  position_ = position;
  if (at > 0) reader_.TakeLines(at, last, lastSize);
  return Batch::kOtherLine;
}

// A line whose sixth character is "0" is passed over uncounted.
void CimEvaluation::EvaluatePortLine(std::string_view line, CimEvaluationResult& result,
                                     PortFinder& ports) {
  std::string scratch;
  line = WithoutNul(line, scratch);
  if (Columns(line, 6, 6) == "0") return;
  CimPortFields fields;
  if (ReadCimPortLine(line, store_, fields)) {
    PortRecord record;
    record.Sector = static_cast<std::uint16_t>(fields.sector);
    for (std::size_t c = 0; c < 3; ++c) {
      record.Amount[c] = static_cast<std::int16_t>(fields.amount[c]);
      record.Percent[c] = static_cast<std::uint8_t>(fields.percent[c]);
    }
    record.Class = ClassFromTrades(record);
    StorePortLine(record, ports);
  } else {
    ++result.invalidPortLines;
  }
}

inline void CimEvaluation::StoreSectorLine(const CimSectorNumbers& numbers) {
  store_.ChangeSector(numbers.sector, [&numbers](SectorRecord& rec) {
    rec.Explored = 1;
    std::memcpy(rec.Warps, numbers.warps.data(), sizeof rec.Warps);
  });
  lastStored_ = numbers.sector;
}

// The record of a valid line, its class as SetClassFromTrades sets it.
inline void CimEvaluation::StorePortLine(const PortRecord& record, PortFinder& ports) {
  store_.ChangeSector(record.Sector, [](SectorRecord& rec) {
    rec.HasPort = 1;
    rec.Explored = 1;
  });
  lastStored_ = record.Sector;
  const std::uint16_t k = ports.FindOrAddPort(record.Sector);
  if (k == 0) return;
  store_.ChangePort(k, [&](PortRecord& port) {
    lastPort_ = k;
    lastPortClass_ = port.Class;
    port = record;
  });
}

// The records are changed in place. CurSector and CurPort are left as storing through them would
// leave them: holding the records stored last, the port with the class it had before, as
// SetClassFromTrades sets only the stored one.
void CimEvaluation::LeaveWorkingRecords() {
  if (lastStored_ != 0) store_.GetSector(lastStored_);
  if (lastPort_ != 0) {
    store_.GetPort(lastPort_);
    store_.CurPort.Class = lastPortClass_;
  }
}

}  // namespace

CimEvaluationResult EvaluateCimFile(const std::string& fileName, bool showProgress,
                                    SectorStore& store, FileSystem& fs,
                                    OperationFeedback& feedback) {
  CimEvaluationResult result;
  result.fileName = fileName;
  if (fileName.empty()) return result;
  const std::unique_ptr<ByteSource> source = fs.OpenForReading(fileName);
  if (!source) {
    result.openError = fs.WhyCannotOpen(fileName);
    return result;
  }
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
  if (!result.opened) {
    if (!result.fileName.empty()) {
      messages.push_back({BaseName(result.fileName) + ": " + result.openError, ""});
    }
    return messages;
  }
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
