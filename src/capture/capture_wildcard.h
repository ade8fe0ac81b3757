#pragma once

#include <string>
#include <string_view>

namespace nvq {

// The file dialog's wildcard for the evaluation commands: the log directory option directly
// followed by "*.log"; with an empty option, "*.log" in the current directory.
std::string CaptureWildcard(std::string_view logDirectory, std::string_view currentDirectory);

}  // namespace nvq
