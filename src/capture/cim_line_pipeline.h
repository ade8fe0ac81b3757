#pragma once

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <variant>
#include <vector>

#include "capture/capture_line_reader.h"
#include "capture/cim_usual_lines.h"
#include "universe/sector_store.h"

namespace nvq {

// How the lines of a CIM report are read ahead of their evaluation: worker threads read them
// (none: the caller reads every line itself, as it comes), in batches of about batchBytes.
struct CimReadAhead {
  unsigned workers = 0;
  std::size_t batchBytes = 32 * 1024;
  // From this size of file on the search for the last prompt runs over workers + 1 parts of the
  // file at once.
  std::uint64_t splitFrom = 4 << 20;
  // As many workers as the machine runs threads beside the reading and the evaluating one, at
  // most four: beyond that the reading thread cannot keep them busy.
  static CimReadAhead ForThisMachine();
};

// A line of a CIM report as read ahead: by ReadUsualCimSectorLine or ReadUsualCimPortLine where
// one of them takes it (values holds what it read), or only its extent.
struct CimReadLine {
  std::variant<std::monostate, CimSectorNumbers, PortRecord> values;
  bool valid = false;        // what the usual reading gave
  bool hasCr = false;        // a CR stands before its line end, which the reader drops
  std::uint32_t size = 0;    // without its line end (LF or CR LF)
  std::uint32_t length = 0;  // with its line end
};

// Lines of a CIM report, one after another, each ended by a LF, as a CaptureLineReader reads
// them: the whole lines of its buffer as they stand, and each line it had to put together
// (across its buffer's end, or cut) on its own.
class CimLineBatch {
 public:
  explicit CimLineBatch(std::size_t textCapacity);

  // The reading thread's part: takes lines from the reader until the batch is full or no line
  // is left.
  void FillFrom(CaptureLineReader& reader);
  // A worker's part: reads the lines ahead, as many as it has room for.
  void ReadAhead(const SectorStore& store);

  // The evaluating thread's part: line i begins at offset at in the text. Lines beyond those read
  // ahead are read into scratch.
  std::size_t TextSize() const { return textSize_; }
  const CimReadLine& LineAt(std::size_t i, std::size_t at, const SectorStore& store,
                            CimReadLine& scratch) const {
    if (i < readCount_) return read_[i];
    ReadLine(at, store, scratch);
    return scratch;
  }
  // The line's text as the reader gives it: CRs dropped, cut to kMaxLineLength characters.
  std::string_view ReaderText(std::size_t at, const CimReadLine& line, std::string& scratch) const;
  // No line of the report follows this batch's.
  bool Last() const { return last_; }
  bool ReadError() const { return readError_; }
  // The last line is one that a read error broke off (an empty one).
  bool BrokenOff() const { return brokenOff_; }

 private:
  void Append(const char* text, std::size_t size);
  void ReadLine(std::size_t at, const SectorStore& store, CimReadLine& line) const;

  std::size_t capacity_;
  std::unique_ptr<char[]> text_;  // kCimColumnsRead readable bytes after the capacity
  std::vector<CimReadLine> read_;
  std::size_t textSize_ = 0;
  std::size_t readCount_ = 0;
  bool last_ = false;
  bool readError_ = false;
  bool brokenOff_ = false;
};

// Reads the lines of a CIM report from a reader on a thread of its own and has them read ahead
// by worker threads, a few batches ahead of the caller, who gets them in the order of the file.
// The memory is that of a few batches whatever the file's size. The workers look only at the
// store's sector count, which the caller must leave as it is.
class CimLinePipeline {
 public:
  // The reader is the reading thread's until the pipeline is destroyed.
  CimLinePipeline(CaptureLineReader& reader, const SectorStore& store, CimReadAhead shape);
  // Stops the threads, wherever they are.
  ~CimLinePipeline();
  CimLinePipeline(const CimLinePipeline&) = delete;
  CimLinePipeline& operator=(const CimLinePipeline&) = delete;

  // The next batch, valid until the next call; nullptr after the last one.
  const CimLineBatch* Next();

 private:
  enum class State : std::uint8_t { kFree, kFilled, kRead };
  struct Slot {
    explicit Slot(std::size_t capacity) : batch(capacity) {}
    CimLineBatch batch;
    State state = State::kFree;
  };

  void Fill();
  void Work();
  void Fail();
  void Stop();
  Slot& SlotOf(std::uint64_t n) { return *slots_[n % slots_.size()]; }

  CaptureLineReader& reader_;  // the reading thread's alone
  const SectorStore& store_;
  std::vector<std::unique_ptr<Slot>> slots_;
  std::mutex mutex_;
  std::condition_variable spaceFree_;  // for the reading thread
  std::condition_variable filled_;     // for the workers
  std::condition_variable read_;       // for the caller
  // Batches counted from the start: filled by the reading thread, claimed by a worker, taken by
  // the caller and given back. The reading thread fills while fewer than all slots are out.
  std::uint64_t filledCount_ = 0;
  std::uint64_t claimedCount_ = 0;
  std::uint64_t takenCount_ = 0;
  std::uint64_t releasedCount_ = 0;
  bool lastFilled_ = false;
  bool lastTaken_ = false;
  bool stopping_ = false;
  std::exception_ptr failure_;  // what ended a thread, for the caller
  std::vector<std::thread> threads_;
};

}  // namespace nvq
