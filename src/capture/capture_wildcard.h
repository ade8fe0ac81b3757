#pragma once

#include <string>
#include <string_view>

#include "platform/file_system.h"

namespace nvq {

// The file dialog's wildcard for the evaluation commands: the log directory option directly
// followed by "*.log", with a "/" between them when the option names a directory without its
// trailing "/" (a prefix of file names stays as it is); with an empty option, "*.log" in the
// current directory.
std::string CaptureWildcard(std::string_view logDirectory, std::string_view currentDirectory,
                            FileSystem& fs);

}  // namespace nvq
