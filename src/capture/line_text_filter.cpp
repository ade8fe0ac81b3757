/*
 * Handles the bytes that the inline path passes on: control characters and whatever arrives inside
 * an unfinished sequence.
 */
#include "capture/line_text_filter.h"

namespace nvq {

void LineTextFilter::AppendControl(char ch, std::string& text) {
  if (ch == AnsiStripper::kEsc) escape_ = true;
  const char* const at = &ch;
  if (stripper_.Skip(at, at + 1) != at) return;  // part of a control sequence, or a CR
  if (ch == '\0') return;
  if (ch == '\b') {
    // With maxLength_ 3, "abcd" stores "abc" and counts one beyond; the first backspace only
    // uncounts d.
    if (beyond_ > 0) {
      --beyond_;
    } else if (!text.empty()) {
      text.pop_back();
    }
    return;
  }
  AppendText(ch, text);
}

std::string LineTextFilter::TextOf(std::string_view line, std::size_t maxLength) {
  LineTextFilter filter(maxLength);
  std::string text;
  for (const char ch : line) filter.Append(ch, text);
  return text;
}

}  // namespace nvq
