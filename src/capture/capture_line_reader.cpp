#include "capture/capture_line_reader.h"

#include <algorithm>
#include <cstring>

#include "capture/byte_scan.h"

namespace nvq {
namespace {
constexpr std::size_t kBufferSize = 1 << 16;

const char* Find(const char* from, std::size_t size, char c) {
  return static_cast<const char*>(std::memchr(from, c, size));
}

}  // namespace

CaptureLineReader::CaptureLineReader(ByteSource& source, bool stripAnsi)
    : source_(source), stripAnsi_(stripAnsi), buffer_(std::make_unique<char[]>(kBufferSize)) {
  owned_.reserve(kMaxLineLength);
}

bool CaptureLineReader::LineInBuffer() const {
  return !line_.empty() && line_.data() >= buffer_.get() &&
         line_.data() < buffer_.get() + kBufferSize;
}

bool CaptureLineReader::Fill() {
  if (atEnd_) return false;
  // The current line may still be looked at after the buffer is refilled.
  if (LineInBuffer()) {
    owned_.assign(line_);
    line_ = owned_;
  }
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

bool CaptureLineReader::EofAfterBuffer() {
  for (;;) {
    if (readError_) return true;
    while (begin_ < end_ && buffer_[begin_] == '\r') ++begin_;
    if (begin_ < end_) return false;
    if (!Fill()) return true;
  }
}

std::string_view CaptureLineReader::ReadLine() {
  if (!stripAnsi_ && begin_ < end_ && !readError_) {
    // The usual case: the whole line lies in the buffer and ends with LF or CR LF.
    const char* start = buffer_.get() + begin_;
    const char* bufferEnd = buffer_.get() + end_;
    const char* lineBreak = FindEitherByte(start, bufferEnd, '\n', '\r');
    if (lineBreak != nullptr) {
      const char* next = lineBreak + 1;
      if (*lineBreak == '\r') next = next < bufferEnd && *next == '\n' ? next + 1 : nullptr;
      if (next != nullptr) {
        const auto size = static_cast<std::size_t>(lineBreak - start);
        begin_ = static_cast<std::size_t>(next - buffer_.get());
        line_ = std::string_view(start, std::min(size, kMaxLineLength));
        return line_;
      }
    }
  }
  return AssembleLine();
}

std::string_view CaptureLineReader::AssembleLine() {
  owned_.clear();
  line_ = owned_;
  skipped_ = 0;
  stripper_.Reset();
  for (;;) {
    if (readError_) break;
    if (begin_ == end_ && !Fill()) break;
    const char* start = buffer_.get() + begin_;
    const char* lineEnd = Find(start, end_ - begin_, '\n');
    const std::size_t size =
        lineEnd != nullptr ? static_cast<std::size_t>(lineEnd - start) : end_ - begin_;
    if (stripAnsi_) {
      AppendStripped(start, size);
    } else {
      AppendPlain(start, size);
    }
    begin_ += size;
    if (lineEnd != nullptr) {
      ++begin_;
      break;
    }
  }
  if (readError_) owned_.clear();
  line_ = owned_;
  return line_;
}

std::uint64_t CaptureLineReader::SkipLines(std::uint64_t count) {
  line_ = {};
  std::uint64_t passed = 0;
  bool unfinished = false;  // a line without its LF has been passed over in part
  while (passed < count && !readError_) {
    if (begin_ == end_ && !Fill()) {
      if (unfinished && !readError_) ++passed;
      break;
    }
    const char* start = buffer_.get() + begin_;
    const char* bufferEnd = buffer_.get() + end_;
    const char* lineEnd = FindEitherByte(start, bufferEnd, '\n', '\n');
    if (lineEnd == nullptr) {
      // Only a character other than CR makes a line of what follows the last LF.
      unfinished = unfinished || std::any_of(start, bufferEnd, [](char c) { return c != '\r'; });
      begin_ = end_;
      continue;
    }
    begin_ = static_cast<std::size_t>(lineEnd + 1 - buffer_.get());
    ++passed;
    unfinished = false;
  }
  return passed;
}

bool CaptureLineReader::Rewind() {
  begin_ = end_ = 0;
  atEnd_ = false;
  line_ = {};
  if (!source_.Rewind()) readError_ = true;
  return !readError_;
}

void CaptureLineReader::AppendCut(const char* piece, std::size_t size) {
  const std::size_t taken = std::min(size, kMaxLineLength - owned_.size());
  owned_.append(piece, taken);
  skipped_ += size - taken;
}

void CaptureLineReader::AppendPlain(const char* piece, std::size_t size) {
  while (size > 0) {
    const char* cr = Find(piece, size, '\r');
    const std::size_t part = cr != nullptr ? static_cast<std::size_t>(cr - piece) : size;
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
        } else if (!owned_.empty()) {
          owned_.pop_back();
        }
        break;
    }
  }
}

}  // namespace nvq
