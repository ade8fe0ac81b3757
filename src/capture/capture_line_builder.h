#pragma once

#include <cstddef>
#include <memory>
#include <string_view>

#include "capture/ansi_stripper.h"

namespace nvq {

// Puts one captured line together from the pieces it arrived in: every CR dropped, the text cut
// at kMaxLineLength characters and, with stripAnsi, terminal control sequences and backspaces
// removed (a backspace also takes a character beyond the cut). The file reader and the live
// capture build their lines with it, so both see the same lines in the same bytes.
class CaptureLineBuilder {
 public:
  static constexpr std::size_t kMaxLineLength = 255;

  explicit CaptureLineBuilder(bool stripAnsi);

  // Starts a new line.
  void Reset();
  // Appends a piece of the line that holds no LF. Up to kCopyBlock bytes beyond the piece may be
  // read, so the piece must lie in a buffer with that much room after it.
  void Append(const char* piece, std::size_t size) {
    if (stripAnsi_) {
      AppendStripped(piece, size);
    } else {
      AppendPlain(piece, size);
    }
  }
  // Makes text (no longer than kMaxLineLength) the line, copied.
  void Keep(std::string_view text);
  // Forgets the text (a line that a read error broke off).
  void Drop() { size_ = 0; }
  std::string_view Text() const { return {text_.get(), size_}; }

 private:
  void AppendPlain(const char* piece, std::size_t size);
  void AppendStripped(const char* piece, std::size_t size);
  void AppendCut(const char* piece, std::size_t size);

  bool stripAnsi_;
  // With room to copy into it in blocks.
  std::unique_ptr<char[]> text_;
  std::size_t size_ = 0;
  std::size_t skipped_ = 0;  // characters beyond the cut
  AnsiStripper stripper_;
};

}  // namespace nvq
