#include "capture/capture_line_reader.h"

#include <algorithm>
#include <cstring>

namespace nvq {
namespace {
constexpr std::size_t kBufferSize = 1 << 16;
}

CaptureLineReader::CaptureLineReader(ByteSource& source, bool stripAnsi)
    : source_(source), stripAnsi_(stripAnsi), buffer_(std::make_unique<char[]>(kBufferSize)) {
  line_.reserve(kMaxLineLength);
}

bool CaptureLineReader::Fill() {
  if (atEnd_) return false;
  const std::ptrdiff_t n = source_.Read(buffer_.get(), kBufferSize);
  if (n <= 0) {
    atEnd_ = true;
    readError_ = readError_ || n < 0;
    return false;
  }
  begin_ = 0;
  end_ = static_cast<std::size_t>(n);
  return true;
}

bool CaptureLineReader::Eof() {
  for (;;) {
    if (readError_) return true;
    while (begin_ < end_ && buffer_[begin_] == '\r') ++begin_;
    if (begin_ < end_) return false;
    if (!Fill()) return true;
  }
}

const std::string& CaptureLineReader::ReadLine() {
  line_.clear();
  skipped_ = 0;
  stripper_.Reset();
  for (;;) {
    if (readError_) {
      line_.clear();
      return line_;
    }
    if (begin_ == end_ && !Fill()) {
      if (readError_) line_.clear();
      return line_;
    }
    const char* start = buffer_.get() + begin_;
    const std::size_t available = end_ - begin_;
    const void* lineEnd = std::memchr(start, '\n', available);
    const std::size_t size =
        lineEnd != nullptr ? static_cast<std::size_t>(static_cast<const char*>(lineEnd) - start)
                           : available;
    if (stripAnsi_) {
      AppendStripped(start, size);
    } else {
      AppendPlain(start, size);
    }
    begin_ += size;
    if (lineEnd != nullptr) {
      ++begin_;
      return line_;
    }
  }
}

bool CaptureLineReader::Rewind() {
  begin_ = end_ = 0;
  atEnd_ = false;
  line_.clear();
  if (!source_.Rewind()) readError_ = true;
  return !readError_;
}

void CaptureLineReader::AppendCut(const char* piece, std::size_t size) {
  const std::size_t taken = std::min(size, kMaxLineLength - line_.size());
  line_.append(piece, taken);
  skipped_ += size - taken;
}

void CaptureLineReader::AppendPlain(const char* piece, std::size_t size) {
  while (size > 0) {
    const void* cr = std::memchr(piece, '\r', size);
    const std::size_t part =
        cr != nullptr ? static_cast<std::size_t>(static_cast<const char*>(cr) - piece) : size;
    AppendCut(piece, part);
    if (cr == nullptr) return;
    piece += part + 1;
    size -= part + 1;
  }
}

void CaptureLineReader::AppendStripped(const char* piece, std::size_t size) {
  for (std::size_t i = 0; i < size; ++i) {
    const char c = piece[i];
    if (c == '\r') continue;
    switch (stripper_.Take(static_cast<std::uint8_t>(c))) {
      case AnsiStripper::Action::kKeep:
        AppendCut(&c, 1);
        break;
      case AnsiStripper::Action::kDrop:
        break;
      case AnsiStripper::Action::kErase:
        if (skipped_ > 0) {
          --skipped_;
        } else if (!line_.empty()) {
          line_.pop_back();
        }
        break;
    }
  }
}

}  // namespace nvq
