#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "capture/ansi_stripper.h"

namespace nvq {

// The text of a received line as a reader of the screen sees it, built byte by byte as the line
// arrives: terminal control sequences (AnsiStripper) removed, a backspace taking the character
// before it along, NUL and CR dropped, and the text cut at a length (a backspace also takes a
// character beyond the cut). The online session keeps its lines so; what a host sends is
// logged as it came.
class LineTextFilter {
 public:
  explicit LineTextFilter(std::size_t maxLength) : maxLength_(maxLength) {}

  // A new line begins; a sequence broken off by the line end ends with it.
  void Reset() {
    stripper_.Reset();
    beyond_ = 0;
    escape_ = false;
  }
  // Adds byte ch of the line (never a LF) to text, the line's text so far.
  void Append(char ch, std::string& text) {
    // Most bytes are text between sequences.
    if (static_cast<unsigned char>(ch) >= 0x20 && stripper_.InText()) {
      AppendText(ch, text);
    } else {
      AppendControl(ch, text);
    }
  }
  // Whether an escape character came in the line.
  bool SawEscape() const { return escape_; }

  // The text of a whole line (without its LF), for a line tested once.
  static std::string TextOf(std::string_view line, std::size_t maxLength);

 private:
  void AppendText(char ch, std::string& text) {
    if (text.size() < maxLength_) {
      text.push_back(ch);
    } else {
      ++beyond_;
    }
  }
  void AppendControl(char ch, std::string& text);

  std::size_t maxLength_;
  AnsiStripper stripper_;
  std::size_t beyond_ = 0;  // characters beyond the cut
  bool escape_ = false;
};

}  // namespace nvq
