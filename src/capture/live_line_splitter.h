#pragma once

#include <algorithm>
#include <cstddef>
#include <string_view>

#include "capture/byte_scan.h"
#include "capture/capture_line_builder.h"

namespace nvq {

// Cuts a live stream into the lines that the log evaluation, colour codes stripped, reads from a
// file of the same bytes, however the stream is cut into packets: a line is complete when its LF
// comes, and a last line without one counts when the stream ends unless it held nothing but CRs.
class LiveLineSplitter {
 public:
  // Calls take(line) for each line the bytes complete. Up to kCopyBlock bytes after bytes + size
  // are read, so the bytes must lie in a buffer with that much room after them.
  template <typename TakeLine>
  void FeedPadded(const char* bytes, std::size_t size, TakeLine&& take) {
    const char* at = bytes;
    const char* const end = bytes + size;
    while (at < end) {
      const char* lf = FindAnyByte(at, end, '\n');
      const char* pieceEnd = lf != nullptr ? lf : end;
      if (!lineBegun_) lineBegun_ = std::any_of(at, pieceEnd, [](char c) { return c != '\r'; });
      builder_.Append(at, static_cast<std::size_t>(pieceEnd - at));
      if (lf == nullptr) return;
      take(builder_.Text());
      NextLine();
      at = lf + 1;
    }
  }
  // The end of the stream: the line begun, if any, is taken; the splitter can begin anew.
  template <typename TakeLine>
  void Finish(TakeLine&& take) {
    if (lineBegun_) take(builder_.Text());
    NextLine();
  }

 private:
  void NextLine() {
    builder_.Reset();
    lineBegun_ = false;
  }

  CaptureLineBuilder builder_{true};
  bool lineBegun_ = false;  // a byte other than CR came since the last LF
};

}  // namespace nvq
