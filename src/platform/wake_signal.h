#pragma once

#include <memory>

namespace nvq {

// A descriptor that one thread makes readable to wake another thread's wait on descriptors, so
// that a loop which waits only on descriptors also hears of work done beside it.
class WakeSignal {
 public:
  virtual ~WakeSignal() = default;
  // Readable from Raise until Clear; add it to the waiting loop's wait.
  virtual int Descriptor() const = 0;
  // From any thread; raising a raised signal changes nothing.
  virtual void Raise() = 0;
  // By the waiting thread, before it looks at what it was woken for.
  virtual void Clear() = 0;
};

// Null when the system has no descriptor left.
std::unique_ptr<WakeSignal> OpenWakeSignal();

}  // namespace nvq
