#include "capture/capture_wildcard.h"

namespace nvq {

std::string CaptureWildcard(std::string_view logDirectory, std::string_view currentDirectory) {
  std::string wildcard = std::string(logDirectory) + "*.log";
  if (wildcard != "*.log") return wildcard;
  std::string expanded(currentDirectory);
  if (!expanded.empty() && expanded.back() != '/') expanded += '/';
  return expanded + wildcard;
}

}  // namespace nvq
