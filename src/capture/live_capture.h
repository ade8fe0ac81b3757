#pragma once

#include <string>
#include <string_view>

#include "capture/live_line_splitter.h"
#include "capture/log_evaluator.h"
#include "universe/sector_store.h"

namespace nvq {

// The log evaluation of a session as it arrives: the bytes the host sends go in, cut into
// packets anyhow, and each line is evaluated as soon as its LF has come. Terminal colour codes
// are always removed, as a live stream is raw. After Finish the store holds what the log
// evaluation with colour codes stripped makes of the same bytes written to a file.
class LiveCapture {
 public:
  explicit LiveCapture(SectorStore& store) : evaluator_(store) {}

  void Feed(std::string_view bytes);
  // The end of the stream: a last line without its LF counts, an open display ends.
  void Finish();

 private:
  LiveLineSplitter lines_;
  LogEvaluator evaluator_;
  std::string padded_;  // the bytes of a packet with room to be read beyond
};

}  // namespace nvq
