#pragma once

#include <cstddef>
#include <memory>
#include <string>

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

  CaptureLineReader(ByteSource& source, bool stripAnsi);

  // True when no line is left, and from a read error on.
  bool Eof();
  // Reads the next line into Line(); an empty line once the end has been reached. A line that a
  // read error broke off is given as an empty line.
  const std::string& ReadLine();
  const std::string& Line() const { return line_; }
  bool ReadError() const { return readError_; }
  // Back to the first line; false, and ReadError(), when the source cannot go back.
  bool Rewind();

 private:
  bool Fill();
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
  std::string line_;
  std::size_t skipped_ = 0;  // characters of the current line beyond the cut
  AnsiStripper stripper_;
};

}  // namespace nvq
