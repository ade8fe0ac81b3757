#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "capture/line_text_filter.h"

namespace nvq {

// The last 100 received lines of an online session, each cut to its first 64 KiB of text (the
// jobs read whole course lines; the view shows the first columns of each, the log every byte):
// colour codes and the other control sequences removed, a backspace taking the character before
// it (LineTextFilter), so that the jobs test and the view shows what the game shows. Line
// numbers L = 1..LineCount() run from the oldest kept line to the current one, the line still
// being received; slots are 1..100 and are used as a ring once all of them are taken.
class HistoryRing {
 public:
  static constexpr int kLines = 100;
  static constexpr std::size_t kLineLength = 64 * 1024;

  HistoryRing();

  // Back to one empty current line.
  void Reset();
  // Adds a received byte to the current line; characters beyond kLineLength are dropped.
  void Append(char ch) { filter_.Append(ch, slots_[curLine_ - 1]); }
  // Whether an escape character came in the current line.
  bool CurrentHadEscape() const { return filter_.SawEscape(); }
  // Completes the current line and starts a new, empty one; from the 100th line on, the oldest
  // kept line gives way.
  void EndLine();

  int LineCount() const { return lineCount_; }
  // The slot of line number k; only meaningful for k = 1..LineCount().
  int LineIndex(int k) const;
  // Line number k (1..LineCount()); empty for any other number.
  std::string_view Line(int k) const;
  std::string_view Current() const { return slots_[curLine_ - 1]; }
  // Previous line j: line number LineCount() - j; previous line 0 is the current line.
  std::string_view Previous(int j) const { return Line(lineCount_ - j); }

 private:
  static constexpr std::size_t kUsualLength = 128;

  std::array<std::string, kLines> slots_;
  int lineCount_ = 1;
  int curLine_ = 1;
  LineTextFilter filter_{kLineLength};
};

}  // namespace nvq
