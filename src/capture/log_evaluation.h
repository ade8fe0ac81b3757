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
  std::string fileName;
  std::string openError;  // when not opened: why, in the system's words
  // What was learned.
  long sectorDisplays = 0;
  long portReports = 0;
  long courses = 0;
  long lines = 0;
  long controlLines = 0;   // skipped: they hold terminal control codes or other control bytes
  long displaysAbove = 0;  // sector displays of numbers above sectorCount
  long sectorCount = 0;    // of the universe evaluated into
  // Looked for only when colour stripping was off and (almost) nothing was learned: the file
  // holds escape bytes, so its displays were probably hidden by colour codes.
  bool holdsEscapes = false;
};

// Reads a captured game session and stores what its sector displays, port trade reports and
// plotted courses show. An empty file name does nothing. The progress box exists while it runs.
LogEvaluationResult EvaluateLogFile(const std::string& fileName, SectorStore& store, FileSystem& fs,
                                    OperationFeedback& feedback,
                                    const CaptureOptions& options = {});

// Said after an evaluation in which most lines held control codes, or that learned (almost)
// nothing from a file holding escape bytes.
inline constexpr const char* kColourCodesAdvice =
    "The capture holds terminal colour codes: evaluate it with --strip-ansi, or set strip_ansi "
    "in nvq.toml ([capture])";

// "Learned: 12 sector displays, 3 port reports, 2 courses; 0 lines skipped".
std::string LogSummaryLine(const LogEvaluationResult& result);
// What to tell the user afterwards: why the file could not be read, or what was learned and, when
// it matters, why much of it may have been missed.
std::vector<CaptureMessage> LogEvaluationMessages(const LogEvaluationResult& result);

}  // namespace nvq
