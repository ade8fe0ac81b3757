#include <fstream>
#include <sstream>
#include <string>

#include "platform/memory_info.h"

namespace nvq {
namespace {

// Reads MemAvailable from /proc/meminfo, which counts reclaimable caches as free, unlike the
// bare free-page figure.
class ProcMemoryInfo final : public MemoryInfo {
 public:
  std::uint64_t FreeBytes() override {
    std::ifstream in("/proc/meminfo");
    std::string line;
    while (std::getline(in, line)) {
      std::istringstream fields(line);
      std::string key;
      std::uint64_t kilobytes = 0;
      if (fields >> key >> kilobytes && key == "MemAvailable:") return kilobytes * 1024;
    }
    return 0;
  }
};

}  // namespace

MemoryInfo& RealMemoryInfo() {
  static ProcMemoryInfo info;
  return info;
}

}  // namespace nvq
