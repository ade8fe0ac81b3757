#pragma once

#include <string>
#include <string_view>

#include "platform/save_calls.h"

namespace nvq {

// Replaces the file at path by bytes so that, whenever the program or the machine stops, path
// holds either its old content or all of bytes:
// - the bytes go to a file beside the target that has no name until it is complete and synced
//   (a named temporary file "<name>.tmp<pid>-<n>" where the file system cannot do that, which the
//   next save of the same file removes once its program has ended), then it is renamed over the
//   target and the directory is synced;
// - a symbolic link is followed: its target is replaced, the link stays;
// - the old file's permissions (and owner, where the user may set it) are kept; a new file gets
//   0666 less the umask.
// On failure returns false with the reason in error. If only the final sync of the directory
// fails, the new content is already in place; error says so.
bool WriteFileSafely(SaveCalls& calls, const std::string& path, std::string_view bytes,
                     std::string& error);

// The prefix of the temporary names that saving the file called name uses.
std::string TemporaryNamePrefix(const std::string& name);

}  // namespace nvq
