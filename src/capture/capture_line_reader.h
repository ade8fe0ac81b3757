#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "capture/byte_scan.h"
#include "capture/capture_line_builder.h"
#include "platform/file_system.h"

namespace nvq {

// Reads a captured text file line by line as bytes, with the memory of one buffer whatever the
// file's size. A line ends at LF; every CR is dropped wherever it stands; a line longer than
// kMaxLineLength characters is cut and the rest of it skipped. With stripAnsi, terminal control
// sequences and backspaces (see AnsiStripper) are removed before a line is cut.
class CaptureLineReader {
 public:
  static constexpr std::size_t kMaxLineLength = CaptureLineBuilder::kMaxLineLength;
  // Bytes that may be read beyond the end of Unread(), of no particular value.
  static constexpr std::size_t kReadableBeyondUnread = 64;

  CaptureLineReader(ByteSource& source, bool stripAnsi);

  // True when no line is left, and from a read error on.
  bool Eof() {
    if (begin_ < end_ && buffer_[begin_] != '\r' && !readError_) return false;
    return EofAfterBuffer();
  }
  // Reads the next line; an empty line once the end has been reached. A line that a read error
  // broke off is given as an empty line. The text stays valid until the next call of ReadLine,
  // Eof, TakeLines, SkipLinesWithout or RewindTo. Eof() may refill the buffer and moves
  // the current line when it does, so a caller that asks for the end takes the text again from
  // Line().
  std::string_view ReadLine() {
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
          line_ = std::string_view(start, size < kMaxLineLength ? size : kMaxLineLength);
          return line_;
        }
      }
    }
    return AssembleLine();
  }
  std::string_view Line() const { return line_; }
  // For a caller that finds the end of the next line itself: the bytes of the buffer that have
  // not been read, followed by at least kReadableBeyondUnread readable bytes. Empty when ReadLine
  // has to fill the buffer, and with stripAnsi.
  std::string_view Unread() const {
    if (stripAnsi_ || readError_) return {};
    return {buffer_.get() + begin_, end_ - begin_};
  }
  // Takes the lines that the first count bytes of Unread() hold, as ReadLine would have read them
  // one by one, for a caller that found each to end with a LF or a CR LF and to hold no other
  // CR. The last of them, which begins lastStart bytes into Unread(), becomes Line().
  void TakeLines(std::size_t count, std::size_t lastStart, std::size_t lastSize) {
    line_ = std::string_view(buffer_.get() + begin_ + lastStart,
                             lastSize < kMaxLineLength ? lastSize : kMaxLineLength);
    begin_ += count;
  }
  // For a caller that strips whole lines itself: the bytes of the buffer that have not been read,
  // as they stand, followed by at least kReadableBeyondUnread readable bytes. Empty when ReadLine
  // has to fill the buffer.
  std::string_view Buffered() const {
    if (readError_) return {};
    return {buffer_.get() + begin_, end_ - begin_};
  }
  // Passes over the first count bytes of Buffered(), whole lines ending in LF that the caller has
  // read itself. Line() is empty afterwards.
  void PassLines(std::size_t count) {
    line_ = {};
    begin_ += count;
  }
  bool StripsAnsi() const { return stripAnsi_; }
  // Passes over whole lines that hold neither a nor b, quicker than reading them, and stops
  // before a line that may hold one of them, before a line that goes on beyond the buffer (a
  // last line without its LF among them), or at the end; a last line that ends in LF is passed
  // over like any other. Returns how many lines it passed over. Line() is empty afterwards.
  std::uint64_t SkipLinesWithout(char a, char b);
  bool ReadError() const { return readError_; }
  // Where in the file the next line begins (after ReadLine, TakeLines or SkipLinesWithout).
  std::uint64_t Offset() const { return bufferOffset_ + begin_; }
  // Back to the line that begins offset bytes into the file, as Offset() gave it, without reading
  // the lines before it; false, and ReadError(), when the source cannot go there.
  bool RewindTo(std::uint64_t offset);
  bool Rewind() { return RewindTo(0); }

 private:
  bool Fill();
  bool EofAfterBuffer();
  bool LineInBuffer() const;
  std::string_view AssembleLine();

  ByteSource& source_;
  bool stripAnsi_;
  std::unique_ptr<char[]> buffer_;
  std::size_t begin_ = 0;
  std::size_t end_ = 0;
  std::uint64_t bufferOffset_ = 0;  // where in the file the buffer's first byte stands
  bool atEnd_ = false;
  bool readError_ = false;
  // The current line: a view into the buffer, or into builder_ when it had to be put together.
  std::string_view line_;
  CaptureLineBuilder builder_;
};

}  // namespace nvq
