/*
 * Supplies a fallback reason for an unopenable path, depending on whether FileSize finds it.
 */
#include "platform/file_system.h"

namespace nvq {

std::string FileSystem::WhyCannotOpen(const std::string& path) {
  return FileSize(path) ? "cannot be opened" : "No such file or directory";
}

}  // namespace nvq
