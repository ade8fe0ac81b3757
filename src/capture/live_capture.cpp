/*
 * Passes each packet through the splitter, whose completed lines the evaluator takes.
 */
#include "capture/live_capture.h"

namespace nvq {

void LiveCapture::Feed(std::string_view bytes) {
  padded_.assign(bytes);
  padded_.resize(bytes.size() + kCopyBlock);
  lines_.FeedPadded(padded_.data(), bytes.size(),
                    [this](std::string_view line) { evaluator_.Take(line); });
}

void LiveCapture::Finish() {
  lines_.Finish([this](std::string_view line) { evaluator_.Take(line); });
  // Comes after the splitter's Finish, which may still deliver a line.
  evaluator_.Finish();
}

}  // namespace nvq
