#include "capture/cim_evaluation.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <exception>
#include <limits>
#include <optional>
#include <string_view>
#include <system_error>
#include <thread>
#include <utility>
#include <variant>
#include <vector>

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

// What the first pass has found so far, and where in a prompt it stands.
struct PromptScan {
  bool colonMayFollow = false;    // the line before was a computer prompt without the ":"
  bool beforeSectors = false;     // in the interrogation mode, before its first sector line
  bool outputSince = false;       // since the last ": " line, lines other than empty ones came
  std::uint32_t lastPrompt = 0;   // its line number, counted from the scan's first line
  std::uint64_t afterPrompt = 0;  // where in the file the line after it begins
  std::uint64_t reportEnd = 0;

  // Not in the middle of a prompt: what comes next is read the same whatever came before.
  bool Plain() const { return !colonMayFollow && !beforeSectors; }
  void Found(std::uint32_t line, std::uint64_t offset, std::uint64_t position) {
    lastPrompt = line;
    afterPrompt = offset;
    reportEnd = position;
  }
  // What a later scan found counts over this one's.
  void Take(const PromptScan& later) {
    if (later.lastPrompt != 0) {
      lastPrompt = later.lastPrompt;
      afterPrompt = later.afterPrompt;
    }
    colonMayFollow = later.colonMayFollow;
    beforeSectors = later.beforeSectors;
    outputSince = later.outputSince;
  }
};

template <typename Next>
void ScanForPrompts(CaptureLineReader& reader, const SectorStore& store, bool lineByLine,
                    const Next& next, const std::uint64_t& position, PromptScan& scan);

// The bytes of a file from where it stands up to to, as a file of their own.
class WindowSource final : public ByteSource {
 public:
  WindowSource(ByteSource& source, std::uint64_t to) : source_(source), to_(to) {}
  std::ptrdiff_t Read(char* buffer, std::size_t size) override {
    if (at_ >= to_) return 0;
    const std::ptrdiff_t n =
        source_.Read(buffer, static_cast<std::size_t>(std::min<std::uint64_t>(size, to_ - at_)));
    if (n > 0) at_ += static_cast<std::uint64_t>(n);
    return n;
  }
  bool SeekTo(std::uint64_t offset) override {
    at_ = offset;
    return source_.SeekTo(offset);
  }

 private:
  ByteSource& source_;
  std::uint64_t to_;
  std::uint64_t at_ = 0;
};

// The first offset from from on, below limit, where a line begins; limit when there is none;
// nothing on a read error.
std::optional<std::uint64_t> LineStartFrom(ByteSource& source, std::uint64_t from,
                                           std::uint64_t limit) {
  if (from == 0 || from >= limit) return std::min(from, limit);
  if (!source.SeekTo(from - 1)) return std::nullopt;
  std::array<char, 4096> piece;
  for (std::uint64_t at = from - 1; at < limit;) {
    const std::ptrdiff_t n = source.Read(
        piece.data(), static_cast<std::size_t>(std::min<std::uint64_t>(piece.size(), limit - at)));
    if (n < 0) return std::nullopt;
    if (n == 0) return limit;
    if (const void* lf = std::memchr(piece.data(), '\n', static_cast<std::size_t>(n))) {
      return at + static_cast<std::uint64_t>(static_cast<const char*>(lf) - piece.data()) + 1;
    }
    at += static_cast<std::uint64_t>(n);
  }
  return limit;
}

// A part of the file for the first pass: its own source, the lines that begin in from..to.
struct PromptPart {
  std::unique_ptr<ByteSource> source;
  std::uint64_t from = 0;
  std::uint64_t to = 0;
  PromptScan scan;
  bool readError = false;
  std::exception_ptr failure;

  // On a thread of its own: the workers look at the store's sector count alone.
  void Scan(const SectorStore& store) {
    if (from >= to) return;  // no line begins in it
    try {
      WindowSource window(*source, to);
      CaptureLineReader reader(window, false);
      if (!reader.RewindTo(from)) {
        readError = true;
        return;
      }
      std::uint64_t position = 0;
      const auto next = [&reader, &position] {
        reader.ReadLine();
        position += reader.Line().size() + 2;
        return reader.Line();
      };
      ScanForPrompts(reader, store, false, next, position, scan);
      readError = reader.ReadError();
    } catch (...) {
      failure = std::current_exception();
    }
  }
};

// Joins the threads it holds when it goes.
struct PartThreads {
  PartThreads() = default;
  PartThreads(const PartThreads&) = delete;
  PartThreads& operator=(const PartThreads&) = delete;
  ~PartThreads() {
    for (std::thread& thread : running) thread.join();
  }
  std::vector<std::thread> running;
};

// One run over a CIM file: the first pass finds the last prompt, the second evaluates the
// report after it.
class CimEvaluation {
 public:
  CimEvaluation(ByteSource& source, std::uint64_t fileSize, std::unique_ptr<ProgressBox> box,
                SectorStore& store, CimReadAhead readAhead, FileSystem& fs,
                const std::string& fileName)
      : source_(source),
        reader_(source, false),
        progress_(std::move(box), fileSize),
        store_(store),
        readAhead_(readAhead),
        fs_(fs),
        fileName_(fileName),
        fileSize_(fileSize) {}

  void Run(CimEvaluationResult& result) {
    RunPasses(result);
    result.readError = firstPassError_ || (readAheadUsed_ ? readErrorSeen_ : reader_.ReadError());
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
  bool ScanInParts(PromptScan& result);
  void EvaluateReadAhead(CimEvaluationResult& result);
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

  ByteSource& source_;
  CaptureLineReader reader_;
  CaptureProgress progress_;
  SectorStore& store_;
  CimReadAhead readAhead_;
  FileSystem& fs_;
  const std::string& fileName_;
  std::uint64_t fileSize_;
  bool firstPassError_ = false;  // met by a part of the first pass
  bool readAheadUsed_ = false;
  // Read ahead, the reader meets errors beyond what the evaluation reads: a read error counts
  // where the reader on its own would have met it.
  bool readErrorSeen_ = false;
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
  if (firstPassError_ || reader_.ReadError() || !reader_.RewindTo(shown ? 0 : afterPrompt_)) {
    return;
  }
  position_ = 0;
  progress_.Restart();
  progress_.SetTotal(reportEnd_);
  if (shown) {
    for (std::uint32_t i = 0; i < lastPrompt_; ++i) Next();
  }
  if (lastPrompt_ == 0 || AtEnd()) return;
  if (!shown && readAhead_.workers > 0) {
    EvaluateReadAhead(result);
    return;
  }
  EvaluateSectorList(result);
  SkipToPortList();
  EvaluatePortList(result);
}

// A prompt line holds "Computer" and "(?=Help)? :". A host whose computer prompt has no ":"
// after its help mark shows it on a line of its own when the interrogation mode begins: the
// prompt line then ends with the ": " line after it, and as long as no sector line has come,
// each further ": " line after other output (the mode's menu) ends it anew. Colour codes in a
// prompt are passed over. next() reads the next line from the reader; position is where it
// ended. Without lineByLine the lines that cannot matter are passed over in bulk.
template <typename Next>
void ScanForPrompts(CaptureLineReader& reader, const SectorStore& store, bool lineByLine,
                    const Next& next, const std::uint64_t& position, PromptScan& scan) {
  std::uint32_t lineNumber = 0;
  do {
    // The marks hold a "?" or a "G"; most lines of a report hold neither.
    if (!lineByLine && scan.Plain()) {
      lineNumber += static_cast<std::uint32_t>(reader.SkipLinesWithout('?', 'G'));
      if (lineNumber > 0 && reader.Eof()) break;
    }
    const std::string_view line = next();
    ++lineNumber;
    const bool afterPrompt = std::exchange(scan.colonMayFollow, false);
    if ((afterPrompt || scan.beforeSectors) && IsInterrogationPrompt(line)) {
      if (afterPrompt || scan.outputSince) scan.Found(lineNumber, reader.Offset(), position);
      scan.beforeSectors = true;
      scan.outputSince = false;
      continue;
    }
    if (scan.beforeSectors && !line.empty()) {
      CimSectorFields fields;
      scan.beforeSectors = !ReadCimSectorLine(line, store, fields);
      scan.outputSince = true;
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
        scan.Found(lineNumber, reader.Offset(), position);
        scan.beforeSectors = false;
      } else {
        scan.colonMayFollow = text.find(kHelpMark) != std::string_view::npos;
      }
    }
    if (text.find(kReportEnd) != std::string_view::npos) {
      scan.reportEnd = position;
      scan.beforeSectors = false;
    }
  } while (!reader.Eof());
}

void CimEvaluation::FindLastPrompt() {
  PromptScan scan;
  if (!progress_.Shown() && readAhead_.workers > 0 && fileSize_ >= readAhead_.splitFrom &&
      ScanInParts(scan)) {
    // The parts count no lines: any number other than 0 says a prompt was found.
    lastPrompt_ = scan.lastPrompt != 0 ? 1 : 0;
  } else {
    ScanForPrompts(
        reader_, store_, progress_.Shown(), [this] { return Next(); }, position_, scan);
    lastPrompt_ = scan.lastPrompt;
  }
  afterPrompt_ = scan.afterPrompt;
  reportEnd_ = scan.reportEnd;
}

// The first pass over parts of the file at once, each from the first line that begins in it, on
// threads of their own with sources of their own. A part begins as a scan from the file's start
// would come to it unless a part before it ends in the middle of a prompt (a prompt without its
// ":" or the interrogation mode before its first sector line); from there on this thread scans
// the rest of the file on. False when the parts could not be set up: nothing has been found.
bool CimEvaluation::ScanInParts(PromptScan& result) {
  const std::size_t count = std::size_t{readAhead_.workers} + 1;
  std::vector<PromptPart> parts(count);
  // The name may lead to another file by now (one renamed over it): each part must be of the
  // file opened first.
  const std::optional<FileStamp> stamp = source_.Stamp();
  if (!stamp) return false;
  for (PromptPart& part : parts) {
    part.source = fs_.OpenForReading(fileName_);
    if (!part.source) return false;
    const std::optional<FileStamp> partStamp = part.source->Stamp();
    if (!partStamp || partStamp->device != stamp->device || partStamp->inode != stamp->inode) {
      return false;
    }
  }
  // From the last part to the first: a part that holds no line start ends where the next begins.
  parts.back().to = std::numeric_limits<std::uint64_t>::max();
  for (std::size_t k = count - 1; k > 0; --k) {
    const std::optional<std::uint64_t> from =
        LineStartFrom(*parts[k].source, fileSize_ / count * k, parts[k].to);
    if (!from) return false;
    parts[k].from = *from;
    parts[k - 1].to = *from;
  }
  {
    PartThreads threads;
    try {
      for (PromptPart& part : parts) {
        threads.running.emplace_back([&part, this] { part.Scan(store_); });
      }
    } catch (const std::system_error&) {
      return false;  // the threads started are joined, having found nothing for us yet
    }
  }
  for (std::size_t k = 0; k < count; ++k) {
    const PromptPart& part = parts[k];
    if (part.failure) std::rethrow_exception(part.failure);
    result.Take(part.scan);
    if (part.readError) {
      firstPassError_ = true;
      return true;
    }
    if (!part.scan.Plain() && k + 1 < count) {
      if (parts[k + 1].from == parts.back().to) return true;  // no line follows
      if (!reader_.RewindTo(parts[k + 1].from)) {
        firstPassError_ = true;
        return true;
      }
      PromptScan rest = part.scan;
      rest.lastPrompt = 0;
      std::uint64_t position = 0;
      const auto next = [this, &position] {
        reader_.ReadLine();
        position += reader_.Line().size() + 2;
        return reader_.Line();
      };
      ScanForPrompts(reader_, store_, false, next, position, rest);
      result.Take(rest);
      firstPassError_ = reader_.ReadError();
      return true;
    }
  }
  return true;
}

// What EvaluateSectorList, SkipToPortList and EvaluatePortList do, line by line, with the lines
// read ahead on other threads (one big report is millions of lines). The store is changed here
// alone, in the order of the file.
void CimEvaluation::EvaluateReadAhead(CimEvaluationResult& result) {
  readAheadUsed_ = true;
  enum class Stage { kFirstSector, kSectors, kToPorts, kFirstPort, kPorts };
  Stage stage = Stage::kFirstSector;
  std::optional<PortFinder> ports;
  std::string scratch;
  CimReadLine unread;
  CimLinePipeline lines(reader_, store_, readAhead_);
  while (const CimLineBatch* batch = lines.Next()) {
    readErrorSeen_ = batch->ReadError();
    std::size_t at = 0;
    for (std::size_t i = 0; at < batch->TextSize(); ++i) {
      const CimReadLine& line = batch->LineAt(i, at, store_, unread);
      const std::size_t lineAt = at;
      at += line.length;
      // The last line of the file ends each list unread.
      const bool last = batch->Last() && at == batch->TextSize();
      const auto text = [&] { return batch->ReaderText(lineAt, line, scratch); };
      switch (stage) {
        case Stage::kFirstSector:
          EvaluateSectorLine(text(), result);
          stage = Stage::kSectors;
          break;
        case Stage::kSectors:
          if (const auto* numbers = std::get_if<CimSectorNumbers>(&line.values)) {
            if (last) return;
            if (line.valid) {
              StoreSectorLine(*numbers);
            } else {
              ++result.invalidSectorLines;
            }
          } else if (const std::string_view t = text(); t.empty()) {
            stage = Stage::kToPorts;
          } else {
            if (last) return;
            EvaluateSectorLine(t, result);
          }
          break;
        case Stage::kToPorts:
          if (last) return;
          if (text().starts_with(':')) stage = Stage::kFirstPort;
          break;
        case Stage::kFirstPort:
          ports.emplace(store_);
          EvaluatePortLine(text(), result, *ports);
          stage = Stage::kPorts;
          break;
        case Stage::kPorts:
          if (const auto* record = std::get_if<PortRecord>(&line.values)) {
            if (last) return;
            if (line.valid) {
              StorePortLine(*record, *ports);
            } else {
              ++result.invalidPortLines;
            }
          } else if (const std::string_view t = text(); t.empty()) {
            // Without asking for the end: only a line that a read error broke off has met it.
            readErrorSeen_ = last && batch->BrokenOff();
            return;
          } else {
            if (last) return;
            EvaluatePortLine(t, result, *ports);
          }
          break;
      }
    }
  }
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
                                    SectorStore& store, FileSystem& fs, OperationFeedback& feedback,
                                    CimReadAhead readAhead) {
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
  CimEvaluation evaluation(*source, size, std::move(box), store, readAhead, fs, fileName);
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
