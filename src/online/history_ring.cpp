#include "online/history_ring.h"

namespace nvq {

HistoryRing::HistoryRing() {
  // Room for a usual line in every slot up front, so that receiving seldom allocates; a longer
  // line grows its slot once and keeps the room.
  for (std::string& slot : slots_) slot.reserve(kUsualLength);
}

void HistoryRing::Reset() {
  for (std::string& slot : slots_) slot.clear();
  lineCount_ = 1;
  curLine_ = 1;
  filter_.Reset();
}

void HistoryRing::EndLine() {
  if (lineCount_ < kLines) {
    ++lineCount_;
    ++curLine_;
  } else {
    curLine_ = curLine_ % kLines + 1;
  }
  slots_[curLine_ - 1].clear();
  filter_.Reset();
}

int HistoryRing::LineIndex(int k) const {
  if (lineCount_ < kLines) return k;
  int slot = curLine_ - (kLines - k);
  if (slot < 1) slot += kLines;
  return slot;
}

std::string_view HistoryRing::Line(int k) const {
  if (k < 1 || k > lineCount_) return {};
  return slots_[LineIndex(k) - 1];
}

}  // namespace nvq
