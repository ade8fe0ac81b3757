/*
 * Cuts arriving packets at each LF and passes whole lines to the evaluator; a line split between
 * packets waits in the builder for its LF or Finish.
 */
#include "capture/live_capture.h"

#include <algorithm>
#include <cstring>

#include "capture/byte_scan.h"

namespace nvq {

void LiveCapture::Feed(std::string_view bytes) {
  // The builder may read a little beyond each piece.
  padded_.assign(bytes);
  // Growing may move the buffer, so the pointers are taken afterwards.
  padded_.resize(bytes.size() + kCopyBlock);
  const char* at = padded_.data();
  const char* const end = at + bytes.size();
  while (at < end) {
    const char* lf = FindAnyByte(at, end, '\n');
    const char* pieceEnd = lf != nullptr ? lf : end;
    if (std::any_of(at, pieceEnd, [](char c) { return c != '\r'; })) lineBegun_ = true;
    builder_.Append(at, static_cast<std::size_t>(pieceEnd - at));
    if (lf == nullptr) return;
    TakeLine();
    at = lf + 1;
  }
}

void LiveCapture::Finish() {
  // Without this test, a stream ending in LF would give an extra empty line.
  if (lineBegun_) TakeLine();
  builder_.Reset();
  evaluator_.Finish();
}

void LiveCapture::TakeLine() {
  evaluator_.Take(builder_.Text());
  builder_.Reset();
  lineBegun_ = false;
}

}  // namespace nvq
