#pragma once

#include <array>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <memory>
#include <mutex>
#include <string_view>
#include <thread>

#include "capture/capture_line_reader.h"
#include "platform/file_system.h"

namespace nvq {

// Lines of a capture, one after another, as CaptureLineReader reads them.
class CaptureLineBatch {
 public:
  static constexpr std::size_t kTextCapacity = 16 * 1024;
  static constexpr std::size_t kMaxLines = 1024;

  CaptureLineBatch();

  std::size_t LineCount() const { return lineCount_; }
  std::string_view Line(std::size_t i) const { return {text_.get() + starts_[i], sizes_[i]}; }
  // No line of the capture follows this batch's.
  bool Last() const { return last_; }
  // No line of the stretch that this batch's lines begin in follows them.
  bool StretchEnd() const { return stretchEnd_; }

  void Clear();
  // Takes lines from the reader until the batch is full, the reader has none left or the next
  // line begins at stretchEnd or beyond.
  void FillFrom(CaptureLineReader& reader, std::uint64_t stretchEnd);
  bool ReadError() const { return readError_; }

 private:
  // Takes the whole lines at the start of the reader's buffer that end in LF or CR LF and hold
  // no other CR, copied in one piece; returns how many.
  // Only lines that begin within the first limit bytes are taken.
  std::size_t TakeBufferedLines(CaptureLineReader& reader, std::uint64_t limit);
  // The same with colour codes stripped, for the lines that hold nothing but text, CRs,
  // backspaces and whole CSI sequences and stay within kMaxLineLength characters.
  std::size_t TakeBufferedStrippedLines(CaptureLineReader& reader, std::uint64_t limit);
  // One such line, from..end without its LF, stripped to the end of the text; false when it
  // is not one.
  bool AppendStripped(const char* from, const char* end);
  void Add(std::size_t start, std::size_t size);

  std::unique_ptr<char[]> text_;
  std::unique_ptr<std::uint32_t[]> starts_;
  std::unique_ptr<std::uint8_t[]> sizes_;
  std::size_t textSize_ = 0;
  std::size_t lineCount_ = 0;
  bool last_ = false;
  bool stretchEnd_ = false;
  bool readError_ = false;
};

// The parts of a file that one pipeline reads: the lines that begin in its bytes
// [k * size, (k + 1) * size) for k = first, first + every, first + 2 * every, ... A size of 0 is
// the whole file.
struct CaptureStretches {
  std::uint64_t size = 0;
  std::uint64_t first = 0;
  std::uint64_t every = 1;
};

// Reads the lines of a capture on a thread of its own, a few batches ahead of the caller, so
// that reading the file, finding the line ends and stripping colour codes go on while the caller
// evaluates the lines before them. The lines are those of CaptureLineReader, in the same order;
// the memory is that of a few batches whatever the file's size. When no thread can be started
// the caller's thread reads each batch as it asks for it.
class CaptureLinePipeline {
 public:
  CaptureLinePipeline(ByteSource& source, bool stripAnsi, CaptureStretches stretches = {});
  // Stops the reading thread; the source is then free for the caller again.
  ~CaptureLinePipeline();
  CaptureLinePipeline(const CaptureLinePipeline&) = delete;
  CaptureLinePipeline& operator=(const CaptureLinePipeline&) = delete;

  // The next batch, valid until the next call; nullptr after the last one.
  const CaptureLineBatch* Next();
  // Whether a read error ended the lines; known once Next has given nullptr.
  bool ReadError() const { return readError_; }

 private:
  static constexpr std::size_t kBatches = 8;

  void Run();
  // The next batch of the stretches, on the reading thread or, without one, the caller's.
  void FillNext(CaptureLineBatch& batch);
  // Waits for a batch to fill; nullptr when stopping.
  CaptureLineBatch* FreeBatch();
  void Filled();
  void Stop();

  CaptureLineReader reader_;  // the reading thread's alone while it runs
  CaptureStretches stretches_;
  std::uint64_t stretch_;   // the k of the stretch being read
  bool inStretch_ = false;  // its first line has been found
  std::array<CaptureLineBatch, kBatches> batches_;
  std::mutex mutex_;
  std::condition_variable spaceFree_;    // for the reading thread
  std::condition_variable batchFilled_;  // for the caller
  // Batches filled and batches given back, counted from the start; the reading thread fills
  // batches_[filled_ % kBatches] while fewer than kBatches are out.
  std::uint64_t filled_ = 0;
  std::uint64_t released_ = 0;
  bool stopping_ = false;
  bool readerWaiting_ = false;
  bool callerWaiting_ = false;
  std::exception_ptr failure_;  // what ended the reading thread, for the caller
  // The caller's side.
  std::uint64_t taken_ = 0;
  bool lastTaken_ = false;
  bool readError_ = false;
  std::thread thread_;
};

// The lines of a capture in their order, from one pipeline or, given the file opened a second
// time, from two that read every other stretch of it: stripping colour codes takes longer than
// evaluating the lines, and so it is shared between two threads.
class CaptureLineStream {
 public:
  static constexpr std::uint64_t kStretchBytes = 128 * 1024;

  CaptureLineStream(ByteSource& source, std::unique_ptr<ByteSource> second, bool stripAnsi,
                    std::uint64_t stretchBytes = kStretchBytes);

  // As CaptureLinePipeline::Next; a batch may hold no line.
  const CaptureLineBatch* Next();
  bool ReadError() const { return readError_; }

 private:
  std::unique_ptr<ByteSource> second_;
  std::array<std::unique_ptr<CaptureLinePipeline>, 2> pipelines_;
  std::size_t current_ = 0;
  bool done_ = false;
  bool readError_ = false;
};

}  // namespace nvq
