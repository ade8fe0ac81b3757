#pragma once

#include <chrono>

namespace nvq {

// Waits for a descriptor to become readable (or writable), so that a loop without a screen
// sleeps until the line has something rather than polling at a fixed period.
class DescriptorWait {
 public:
  virtual ~DescriptorWait() = default;
  // Returns when fd is ready for reading (and, with forWrite, for writing), when it fails or
  // hangs up, or after timeout. A negative fd only waits for the time-out.
  virtual void Wait(int fd, bool forWrite, std::chrono::milliseconds timeout) = 0;
  // Returns when fd can take more output (not when it is readable), when wakeFd is readable,
  // or after timeout: for a line whose reader takes nothing until it has sent.
  virtual void WaitToWrite(int fd, int wakeFd, std::chrono::milliseconds timeout) {
    WaitOrWake(fd, true, wakeFd, timeout);
  }
  // As Wait, and returns as soon as wakeFd is readable too (the pipe of TerminationSignals).
  virtual void WaitOrWake(int fd, bool forWrite, int wakeFd, std::chrono::milliseconds timeout) {
    static_cast<void>(wakeFd);
    Wait(fd, forWrite, timeout);
  }
};

// poll() on this machine. Stateless, shared by the whole program.
DescriptorWait& RealDescriptorWait();

}  // namespace nvq
