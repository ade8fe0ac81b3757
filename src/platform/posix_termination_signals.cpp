/*
 * Turns SIGINT, SIGTERM and SIGHUP into something an event loop can wait on: the handler records
 * the first signal and writes a byte to a pipe, whose read end Descriptor() gives out. Handler and
 * object share two file-level atomics, which a new object resets, so only one should live at a
 * time.
 */
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>

#include "platform/termination_signals.h"

namespace nvq {
namespace {

// Written by the handler only; lock-free atomics are safe to touch there.
std::atomic<int> signalPipe{-1};
std::atomic<int> firstSignal{0};
static_assert(std::atomic<int>::is_always_lock_free);

constexpr int kCaught[] = {SIGINT, SIGTERM, SIGHUP};

extern "C" void OnTerminationSignal(int signal) {
  // The handler can run between a failing call and the code that reads its errno, and write() may
  // change it.
  const int savedErrno = errno;
  int none = 0;
  // Stores only while the value is 0: a SIGTERM after a SIGINT leaves SIGINT recorded. This comes
  // before the write, so a loop woken by the byte finds Raised() true.
  firstSignal.compare_exchange_strong(none, signal);
  const int fd = signalPipe.load();
  const char byte = 1;
  // A full pipe already wakes the loop; the byte is only a wake-up.
  if (fd >= 0) [[maybe_unused]]
    const ssize_t n = ::write(fd, &byte, 1);
  errno = savedErrno;
}

class PipeTerminationSignals final : public TerminationSignals {
 public:
  PipeTerminationSignals() {
    // Non-blocking at both ends: the handler must not hang on a full pipe, nor Raised() on an
    // empty one.
    if (::pipe2(fds_, O_CLOEXEC | O_NONBLOCK) != 0) fds_[0] = fds_[1] = -1;
    firstSignal.store(0);
    signalPipe.store(fds_[1]);
    struct sigaction action {};
    action.sa_handler = &OnTerminationSignal;
    sigemptyset(&action.sa_mask);
    // Interrupted calls resume; the loop learns of the signal from the pipe, not from EINTR.
    action.sa_flags = SA_RESTART;
    for (std::size_t i = 0; i < std::size(kCaught); ++i) {
      ::sigaction(kCaught[i], &action, &old_[i]);
    }
  }
  ~PipeTerminationSignals() override {
    // The old handlers come back before the pipe is withdrawn and closed, so that a late signal
    // does not write to a descriptor number already in use elsewhere.
    for (std::size_t i = 0; i < std::size(kCaught); ++i) {
      ::sigaction(kCaught[i], &old_[i], nullptr);
    }
    signalPipe.store(-1);
    for (int fd : fds_) {
      if (fd >= 0) ::close(fd);
    }
  }
  PipeTerminationSignals(const PipeTerminationSignals&) = delete;
  PipeTerminationSignals& operator=(const PipeTerminationSignals&) = delete;

  int Descriptor() const override { return fds_[0]; }
  bool Raised() override {
    if (firstSignal.load() == 0) return false;
    char bytes[16];
    // Drained so that the pipe stops waking the loop; the answer rests on firstSignal and stays
    // true on later calls.
    while (fds_[0] >= 0 && ::read(fds_[0], bytes, sizeof bytes) > 0) {
    }
    return true;
  }
  int Signal() const override { return firstSignal.load(); }

 private:
  int fds_[2] = {-1, -1};
  struct sigaction old_[std::size(kCaught)]{};
};

}  // namespace

std::string SignalName(int signal) {
  switch (signal) {
    case SIGINT:
      return "SIGINT";
    case SIGTERM:
      return "SIGTERM";
    case SIGHUP:
      return "SIGHUP";
    default:
      return "signal " + std::to_string(signal);
  }
}

std::unique_ptr<TerminationSignals> CatchTerminationSignals() {
  return std::make_unique<PipeTerminationSignals>();
}

}  // namespace nvq
