/*
 * Joins the pieces of a line in text_, holding at most 255 characters and counting the rest in
 * skipped_. Append goes to AppendPlain or AppendStripped, which both store through AppendCut; the
 * stripping path also keeps the state of an unfinished sequence in stripper_. Reset must come
 * before each new line, since it clears all three.
 */
#include "capture/capture_line_builder.h"

#include <algorithm>
#include <cstring>

#include "capture/byte_scan.h"

namespace nvq {

CaptureLineBuilder::CaptureLineBuilder(bool stripAnsi)
    : stripAnsi_(stripAnsi), text_(std::make_unique<char[]>(kMaxLineLength + kCopyBlock)) {}

void CaptureLineBuilder::Reset() {
  size_ = 0;
  skipped_ = 0;
  stripper_.Reset();
}

void CaptureLineBuilder::Keep(std::string_view text) {
  size_ = std::min(text.size(), kMaxLineLength);
  std::memcpy(text_.get(), text.data(), size_);
}

// With 250 characters held, a piece of 10 adds 5 and counts 5 as skipped. The block copy may write
// past the cut, into the extra kCopyBlock bytes of text_.
void CaptureLineBuilder::AppendCut(const char* piece, std::size_t size) {
  const std::size_t taken = std::min(size, kMaxLineLength - size_);
  CopyInBlocks(text_.get() + size_, piece, taken);
  size_ += taken;
  skipped_ += size - taken;
}

void CaptureLineBuilder::AppendPlain(const char* piece, std::size_t size) {
  while (size > 0) {
    const char* cr = FindAnyByte(piece, piece + size, '\r');
    const std::size_t part = cr != nullptr ? static_cast<std::size_t>(cr - piece) : size;
    AppendCut(piece, part);
    if (cr == nullptr) return;
    piece += part + 1;
    size -= part + 1;
  }
}

void CaptureLineBuilder::AppendStripped(const char* piece, std::size_t size) {
  const char* const end = piece + size;
  while (piece < end) {
    if (!stripper_.InText()) {
      piece = stripper_.Skip(piece, end);
      continue;
    }
    // Text runs up to the next ESC, backspace or CR and is taken whole; a CR is dropped.
    const char* special = FindAnyByte(piece, end, AnsiStripper::kEsc, '\b', '\r');
    const char* runEnd = special != nullptr ? special : end;
    AppendCut(piece, static_cast<std::size_t>(runEnd - piece));
    if (special == nullptr) return;
    piece = special + 1;
    if (*special == '\r') continue;
    if (*special == AnsiStripper::kEsc) {
      // A nullptr means another kind of sequence, or a CSI that is broken or unfinished in this
      // piece; the state machine then takes it from the byte after ESC.
      if (const char* after = AnsiStripper::PassCsi(piece, end); after != nullptr) {
        piece = after;
      } else {
        stripper_.StartSequence();
      }
    } else if (skipped_ > 0) {
      --skipped_;  // a backspace takes the character before it along
    } else if (size_ > 0) {
      --size_;
    }
  }
}

}  // namespace nvq
