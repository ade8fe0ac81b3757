#include "capture/capture_line_reader.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "capture/byte_scan.h"

namespace nvq {
namespace {
constexpr std::size_t kBufferSize = 1 << 16;
}  // namespace

CaptureLineReader::CaptureLineReader(ByteSource& source, bool stripAnsi)
    : source_(source),
      stripAnsi_(stripAnsi),
      buffer_(std::make_unique<char[]>(kBufferSize + kReadableBeyondUnread)),
      builder_(stripAnsi) {
  static_assert(kReadableBeyondUnread >= kCopyBlock);
}

// False for a line that already lies in builder_, which a refill does not touch.
bool CaptureLineReader::LineInBuffer() const {
  return !line_.empty() && line_.data() >= buffer_.get() &&
         line_.data() < buffer_.get() + kBufferSize;
}

bool CaptureLineReader::Fill() {
  if (atEnd_) return false;
  // The current line may still be looked at after the buffer is refilled.
  if (LineInBuffer()) {
    builder_.Keep(line_);
    line_ = builder_.Text();
  }
  bufferOffset_ += end_;
  const std::ptrdiff_t n = source_.Read(buffer_.get(), kBufferSize);
  if (n <= 0) {
    atEnd_ = true;
    readError_ = readError_ || n < 0;
    begin_ = end_ = 0;
    return false;
  }
  begin_ = 0;
  end_ = static_cast<std::size_t>(n);
  return true;
}

// Drops leading CRs across refills, because CRs alone after the last LF do not make another line.
bool CaptureLineReader::EofAfterBuffer() {
  for (;;) {
    if (readError_) return true;
    while (begin_ < end_ && buffer_[begin_] == '\r') ++begin_;
    if (begin_ < end_) return false;
    if (!Fill()) return true;
  }
}

std::string_view CaptureLineReader::AssembleLine() {
  builder_.Reset();
  // Cleared before Fill can run, which would otherwise Keep the old line over the pieces collected
  // so far.
  line_ = {};
  for (;;) {
    if (readError_) break;
    if (begin_ == end_ && !Fill()) break;
    const char* start = buffer_.get() + begin_;
    const char* lineEnd = FindAnyByte(start, buffer_.get() + end_, '\n');
    const std::size_t size =
        lineEnd != nullptr ? static_cast<std::size_t>(lineEnd - start) : end_ - begin_;
    builder_.Append(start, size);
    begin_ += size;
    if (lineEnd != nullptr) {
      ++begin_;
      break;
    }
  }
  if (readError_) builder_.Drop();
  line_ = builder_.Text();
  return line_;
}

// With stripAnsi the loop does not run and the result is 0.
std::uint64_t CaptureLineReader::SkipLinesWithout(char a, char b) {
  line_ = {};
  std::uint64_t passed = 0;
  while (!readError_ && !stripAnsi_) {
    if (begin_ == end_ && !Fill()) break;
    const char* lineStart = buffer_.get() + begin_;
    const char* const bufferEnd = buffer_.get() + end_;
    const char* lastLineEnd = nullptr;
    const char* at = PassGroupsWithout(lineStart, bufferEnd, passed, lastLineEnd, a, b);
    // The groups passed over may have ended lines, so the current line starts after the last of
    // their LFs.
    if (lastLineEnd != nullptr) lineStart = lastLineEnd + 1;
    bool candidate = false;  // the line from lineStart on holds a or b
    for (; !candidate && bufferEnd - at >= kMarkBlock; at += kMarkBlock) {
      unsigned lineEnds = Marks16(at, '\n');
      if (const unsigned wanted = Marks16(at, a, b); wanted != 0) {
        // With the first a or b at bit 5 the mask is 31, which keeps the LFs at bits 0 to 4.
        lineEnds &= (1u << std::countr_zero(wanted)) - 1;  // those before the first a or b
        candidate = true;
      }
      for (; lineEnds != 0; lineEnds &= lineEnds - 1) {
        ++passed;
        lineStart = at + std::countr_zero(lineEnds) + 1;
      }
    }
    for (; !candidate && at < bufferEnd; ++at) {
      candidate = *at == a || *at == b;
      if (*at == '\n') {
        ++passed;
        lineStart = at + 1;
      }
    }
    // ReadLine reads a line that may hold a or b, and one that goes on in the next buffer.
    begin_ = static_cast<std::size_t>(lineStart - buffer_.get());
    // Bytes left over belong to a line for ReadLine; the buffer is refilled only when it ended
    // exactly at an LF.
    if (begin_ < end_) break;
  }
  return passed;
}

bool CaptureLineReader::RewindTo(std::uint64_t offset) {
  begin_ = end_ = 0;
  bufferOffset_ = offset;
  atEnd_ = false;
  line_ = {};
  if (!source_.SeekTo(offset)) readError_ = true;
  return !readError_;
}

}  // namespace nvq
