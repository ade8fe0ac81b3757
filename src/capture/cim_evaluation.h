#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "base/operation_feedback.h"
#include "capture/capture_message.h"
#include "capture/cim_line_pipeline.h"
#include "platform/file_system.h"
#include "universe/sector_store.h"

namespace nvq {

inline constexpr const char* kEvaluateCimTitle = "Evaluate CIM-File";
// The leading 0x03 centres the text.
inline constexpr const char* kEvaluatingCimText = "\003Evaluating CIM-File...";
inline constexpr const char* kNoCimReportText = "No CIM report to be found in file!";

struct CimEvaluationResult {
  bool opened = false;  // false: no name, or the file cannot be opened; nothing changed
  // A line holds both "Computer" and "(?=Help)? :", or a computer prompt is followed by a ": "
  // line.
  bool reportFound = false;
  std::uint32_t invalidSectorLines = 0;
  std::uint32_t invalidPortLines = 0;
  bool readError = false;  // reading stopped part-way; what came before is stored
  std::string fileName;
  std::string openError;  // when not opened: why, in the system's words
};

// Reads the report after the last computer prompt of the file: its sector list (warps) and, after
// the next line that begins with ":", its port list (trade figures). An empty file name does
// nothing; with showProgress a progress box exists while it runs. Without one the report's lines
// are read ahead as readAhead says.
CimEvaluationResult EvaluateCimFile(const std::string& fileName, bool showProgress,
                                    SectorStore& store, FileSystem& fs, OperationFeedback& feedback,
                                    CimReadAhead readAhead = CimReadAhead::ForThisMachine());

// The menu command, with the file the user chose (empty when the dialog was cancelled).
CimEvaluationResult EvaluateCimCommand(const std::string& fileName, SectorStore& store,
                                       FileSystem& fs, OperationFeedback& feedback);

// The message dialogs to show afterwards, in order: why the file could not be opened, or
// "No CIM report to be found in file!" (or a
// read error), then the counts of invalid lines when there are any.
std::vector<CaptureMessage> CimEvaluationMessages(const CimEvaluationResult& result);

}  // namespace nvq
