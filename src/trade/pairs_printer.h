#pragma once

#include <string>
#include <string_view>

#include "base/operation_feedback.h"
#include "platform/process_runner.h"
#include "universe/sector_store.h"

namespace nvq {

inline constexpr const char* kPrintingText = "\003Printing...";

struct PrintResult {
  bool ok = true;
  std::string reason;  // when not ok: why, for a message box
};

// Hands the list of paired ports to the print command, its words split on blanks and run without
// a shell, the text on its standard input. A command that cannot be started or that fails is
// reported, so that a lost printout never goes unnoticed.
class PairsPrinter {
 public:
  PairsPrinter(ProcessRunner& runner, std::string printCommand)
      : runner_(runner), printCommand_(std::move(printCommand)) {}

  // Any text, as it stands.
  PrintResult PrintText(std::string_view text);
  // The heading and text lines 1..pairCount (PairsPrintout), while a "Printing..." box is shown.
  PrintResult PrintPairs(SectorStore& store, std::size_t pairCount, int pairing,
                         OperationFeedback& feedback);

 private:
  ProcessRunner& runner_;
  std::string printCommand_;
};

}  // namespace nvq
