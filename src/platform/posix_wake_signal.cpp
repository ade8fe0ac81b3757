/*
 * Wakes a waiting thread through a Linux eventfd: each Raise adds one to the kernel's counter,
 * which makes the descriptor readable, and one Clear reads the counter back to zero, however many
 * raises came before it.
 */
#include <sys/eventfd.h>
#include <unistd.h>

#include <cstdint>

#include "platform/wake_signal.h"

namespace nvq {
namespace {

class EventFdWakeSignal final : public WakeSignal {
 public:
  explicit EventFdWakeSignal(int fd) : fd_(fd) {}
  ~EventFdWakeSignal() override { ::close(fd_); }
  EventFdWakeSignal(const EventFdWakeSignal&) = delete;
  EventFdWakeSignal& operator=(const EventFdWakeSignal&) = delete;

  int Descriptor() const override { return fd_; }
  void Raise() override {
    const std::uint64_t one = 1;
    // A counter that is already raised stays raised; nothing to do about a failure.
    [[maybe_unused]] const ssize_t n = ::write(fd_, &one, sizeof one);
  }
  void Clear() override {
    std::uint64_t count = 0;
    [[maybe_unused]] const ssize_t n = ::read(fd_, &count, sizeof count);
  }

 private:
  int fd_;
};

}  // namespace

std::unique_ptr<WakeSignal> OpenWakeSignal() {
  // Non-blocking, so that a Clear with no Raise before it returns at once instead of hanging the
  // waiting loop.
  const int fd = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
  if (fd < 0) return nullptr;
  return std::make_unique<EventFdWakeSignal>(fd);
}

}  // namespace nvq
