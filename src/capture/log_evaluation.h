#pragma once

#include <string>
#include <vector>

#include "base/operation_feedback.h"
#include "capture/capture_message.h"
#include "platform/file_system.h"
#include "universe/sector_store.h"

namespace nvq {

inline constexpr const char* kEvaluateLogTitle = "Evaluate Log-File";
// The leading 0x03 centres the text.
inline constexpr const char* kEvaluatingLogText = "\003Evaluating Log-File...";

struct CaptureOptions {
  // Remove terminal colour and cursor sequences and backspaces before a line is examined.
  bool stripAnsi = false;
};

struct LogEvaluationResult {
  bool opened = false;     // false: no name, or the file cannot be opened; nothing changed
  bool readError = false;  // reading stopped part-way; what came before is stored
};

// Reads a captured game session and stores what its sector displays, port trade reports and
// plotted courses show. An empty file name does nothing. The progress box exists while it runs.
LogEvaluationResult EvaluateLogFile(const std::string& fileName, SectorStore& store, FileSystem& fs,
                                    OperationFeedback& feedback,
                                    const CaptureOptions& options = {});

// What to tell the user afterwards: nothing, unless reading failed.
std::vector<CaptureMessage> LogEvaluationMessages(const LogEvaluationResult& result);

}  // namespace nvq
