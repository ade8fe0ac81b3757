#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "capture/ansi_stripper.h"
#include "platform/file_system.h"

namespace nvq {

// Reads a captured text file line by line as bytes, with the memory of one buffer whatever the
// file's size. A line ends at LF; every CR is dropped wherever it stands; a line longer than
// kMaxLineLength characters is cut and the rest of it skipped. With stripAnsi, terminal control
// sequences and backspaces (see AnsiStripper) are removed before a line is cut.
class CaptureLineReader {
 public:
  static constexpr std::size_t kMaxLineLength = 255;
  // Bytes that may be read beyond the end of a Line() that is not empty, of no particular value,
  // so that the fixed columns of a short line can be loaded at once.
  static constexpr std::size_t kReadableBeyondLine = 64;

  CaptureLineReader(ByteSource& source, bool stripAnsi);

  // True when no line is left, and from a read error on.
  bool Eof() {
    if (begin_ < end_ && buffer_[begin_] != '\r' && !readError_) return false;
    return EofAfterBuffer();
  }
  // Reads the next line; an empty line once the end has been reached. A line that a read error
  // broke off is given as an empty line. The text stays valid until the next ReadLine or Rewind.
  std::string_view ReadLine() {
    if (!stripAnsi_ && begin_ < end_ && !readError_) {
      // The usual case: the whole line lies in the buffer and ends with LF or CR LF. Its end is
      // the first mark of the line breaks found ahead.
      while (lineBreaks_ == 0 && marksEnd_ < end_) {
        MarkLineBreaks(begin_ < marksEnd_ ? marksEnd_ : begin_);
      }
      if (lineBreaks_ != 0) {
        const std::size_t lineBreak =
            marksAt_ + static_cast<std::size_t>(std::countr_zero(lineBreaks_));
        std::size_t next = lineBreak + 1;
        if (buffer_[lineBreak] == '\r') next = next < end_ && buffer_[next] == '\n' ? next + 1 : 0;
        if (next != 0) {
          const std::size_t size = lineBreak - begin_;
          line_ = std::string_view(buffer_.get() + begin_,
                                   size < kMaxLineLength ? size : kMaxLineLength);
          begin_ = next;
          const std::size_t passed = next - marksAt_;
          lineBreaks_ = passed < kMarkWindow ? lineBreaks_ & (~std::uint64_t{0} << passed) : 0;
          return line_;
        }
      }
    }
    return AssembleLine();
  }
  std::string_view Line() const { return line_; }
  // Passes over up to count lines as ReadLine would read them, quicker, without their text;
  // returns how many there were. Line() is empty afterwards.
  std::uint64_t SkipLines(std::uint64_t count);
  // Passes over whole lines that hold neither a nor b, quicker than reading them, and stops
  // before a line that may hold one of them, before the last line of the file, or at the end;
  // returns how many lines it passed over. Line() is empty afterwards.
  std::uint64_t SkipLinesWithout(char a, char b);
  bool ReadError() const { return readError_; }
  // Back to the first line; false, and ReadError(), when the source cannot go back.
  bool Rewind();

 private:
  static constexpr std::size_t kMarkWindow = 64;
  // Marks the line breaks among the kMarkWindow bytes from the buffer's byte at on.
  void MarkLineBreaks(std::size_t at);
  // For when begin_ moves otherwise than by ReadLine's usual case.
  void ForgetLineBreaks() { lineBreaks_ = 0, marksAt_ = marksEnd_ = 0; }
  bool Fill();
  bool EofAfterBuffer();
  bool LineInBuffer() const;
  std::string_view AssembleLine();
  // Makes the first size characters of owned_ the current line.
  void OwnLine(std::size_t size);
  void AppendPlain(const char* piece, std::size_t size);
  void AppendStripped(const char* piece, std::size_t size);
  void AppendCut(const char* piece, std::size_t size);

  ByteSource& source_;
  bool stripAnsi_;
  std::unique_ptr<char[]> buffer_;
  std::size_t begin_ = 0;
  std::size_t end_ = 0;
  bool atEnd_ = false;
  bool readError_ = false;
  // The LFs and CRs among the buffer's bytes marksAt_ .. marksEnd_ - 1 that lie at begin_ or
  // after it: bit i stands for byte marksAt_ + i. None lies from begin_ up to marksAt_.
  std::uint64_t lineBreaks_ = 0;
  std::size_t marksAt_ = 0;
  std::size_t marksEnd_ = 0;
  // The current line: a view into the buffer, or into owned_ when it had to be put together.
  // Both reach kReadableBeyondLine bytes further than any line in them.
  std::string_view line_;
  std::string owned_;
  std::size_t skipped_ = 0;  // characters of the line being put together beyond the cut
  AnsiStripper stripper_;
};

}  // namespace nvq
