#pragma once

#include <cstdint>

namespace nvq {

// What the operating system reports about memory.
class MemoryInfo {
 public:
  virtual ~MemoryInfo() = default;
  // Bytes the system can still give to programs; 0 when it cannot tell.
  virtual std::uint64_t FreeBytes() = 0;
};

// This machine's memory figures. Stateless, shared by the whole program.
MemoryInfo& RealMemoryInfo();

}  // namespace nvq
