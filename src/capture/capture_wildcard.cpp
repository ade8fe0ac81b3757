/*
 * Builds the "*.log" pattern from the log directory option or, without one, the current directory.
 */
#include "capture/capture_wildcard.h"

namespace nvq {

std::string CaptureWildcard(std::string_view logDirectory, std::string_view currentDirectory,
                            FileSystem& fs) {
  std::string directory(logDirectory);
  if (!directory.empty() && directory.back() != '/' && fs.IsDirectory(directory)) directory += '/';
  std::string wildcard = directory + "*.log";
  if (wildcard != "*.log") return wildcard;
  std::string expanded(currentDirectory);
  if (!expanded.empty() && expanded.back() != '/') expanded += '/';
  return expanded + wildcard;
}

}  // namespace nvq
