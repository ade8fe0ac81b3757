#include <poll.h>

#include <cerrno>

#include "platform/descriptor_wait.h"

namespace nvq {
namespace {

class PollDescriptorWait final : public DescriptorWait {
 public:
  void Wait(int fd, bool forWrite, std::chrono::milliseconds timeout) override {
    pollfd entry{};
    entry.fd = fd;
    entry.events = static_cast<short>(POLLIN | (forWrite ? POLLOUT : 0));
    const int milliseconds = static_cast<int>(timeout.count());
    // An interrupted wait simply returns early: the caller looks again.
    ::poll(&entry, fd < 0 ? 0 : 1, milliseconds);
  }
};

}  // namespace

DescriptorWait& RealDescriptorWait() {
  static PollDescriptorWait wait;
  return wait;
}

}  // namespace nvq
