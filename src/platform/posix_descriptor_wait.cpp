/*
 * Blocks in poll() for an event loop until a descriptor is ready or the time runs out. The waits
 * differ in which descriptors and events they hand to poll(), and none of them reports what became
 * ready, so the caller tries its reads and writes again after each return.
 */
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

  void WaitToWrite(int fd, int wakeFd, std::chrono::milliseconds timeout) override {
    pollfd entries[2] = {};
    // Valid descriptors are packed to the front: with fd at -1 and wakeFd at 5, count is 1 and
    // entries[0] watches 5.
    nfds_t count = 0;
    if (fd >= 0) entries[count++] = {fd, POLLOUT, 0};
    if (wakeFd >= 0) entries[count++] = {wakeFd, POLLIN, 0};
    ::poll(entries, count, static_cast<int>(timeout.count()));
  }

  void WaitOrWake(int fd, bool forWrite, int wakeFd, std::chrono::milliseconds timeout) override {
    pollfd entries[2] = {};
    nfds_t count = 0;
    if (fd >= 0) entries[count++] = {fd, static_cast<short>(POLLIN | (forWrite ? POLLOUT : 0)), 0};
    if (wakeFd >= 0) entries[count++] = {wakeFd, POLLIN, 0};
    ::poll(entries, count, static_cast<int>(timeout.count()));
  }
};

}  // namespace

DescriptorWait& RealDescriptorWait() {
  static PollDescriptorWait wait;
  return wait;
}

}  // namespace nvq
