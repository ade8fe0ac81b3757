#pragma once

#include <cerrno>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "platform/line_system.h"

namespace nvq::test {

// A line system without a machine behind it: look-ups and connects end when the test says so,
// reads hand out scripted results and writes take at most writeRoom bytes.
class ScriptedLineSystem : public LineSystem {
 public:
  struct Lookup : PendingLookup {
    int Descriptor() const override { return 90; }
    bool Done() override { return done; }
    const std::vector<SocketAddress>& Addresses() const override { return addresses; }
    const std::string& Error() const override { return error; }
    bool done = false;
    std::vector<SocketAddress> addresses;
    std::string error;
  };
  // A read result: bytes, or an errno.
  struct ReadResult {
    std::string bytes;
    int error = 0;
  };

  SysResult OpenDevice(const std::string& /*path*/, int /*flags*/) override { return {7, 0}; }
  SysResult Read(int /*fd*/, char* buffer, std::size_t size) override {
    if (reads.empty()) return {-1, EAGAIN};
    ReadResult& next = reads.front();
    if (next.error != 0) {
      const int error = next.error;
      reads.pop_front();
      return {-1, error};
    }
    const std::size_t n = std::min(size, next.bytes.size());
    next.bytes.copy(buffer, n);
    next.bytes.erase(0, n);
    const bool wasEmpty = n == 0;
    if (next.bytes.empty()) reads.pop_front();
    return {wasEmpty ? 0 : static_cast<long>(n), 0};
  }
  SysResult Write(int /*fd*/, const char* bytes, std::size_t size) override {
    if (writeError != 0) return {-1, writeError};
    const std::size_t n = std::min(size, writeRoom);
    if (n == 0) return {-1, EAGAIN};
    written.append(bytes, n);
    writeRoom -= n;
    return {static_cast<long>(n), 0};
  }
  void CloseDescriptor(int fd) override { closed.push_back(fd); }
  short PollNow(int /*fd*/, short events) override { return connectReady ? events : 0; }
  SysResult GetAttributes(int /*fd*/, termios& attributes) override {
    attributes = termios{};
    return {};
  }
  SysResult SetAttributes(int /*fd*/, const termios& /*attributes*/) override { return {}; }
  SysResult SetExclusive(int /*fd*/) override { return {}; }
  SysResult SetModemLines(int /*fd*/, bool /*up*/) override { return {}; }
  SysResult StartConnect(const SocketAddress& /*address*/) override {
    return {nextSocket++, connectError};
  }
  int PendingSocketError(int /*fd*/) override { return pendingError; }
  std::unique_ptr<PendingLookup> LookUp(const std::string& /*host*/, int /*port*/) override {
    auto made = std::make_unique<Lookup>();
    lookup = made.get();
    return made;
  }

  Lookup* lookup = nullptr;  // the last look-up begun; owned by its line
  int connectError = EINPROGRESS;
  bool connectReady = false;
  int pendingError = 0;
  int nextSocket = 20;
  std::deque<ReadResult> reads;
  std::size_t writeRoom = 1 << 20;
  int writeError = 0;
  std::string written;
  std::vector<int> closed;
};

}  // namespace nvq::test
