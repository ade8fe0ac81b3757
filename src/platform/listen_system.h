#pragma once

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "platform/line_system.h"

namespace nvq {

// A descriptor to wait on, for reading and, with forWrite, for writing too.
struct WatchedDescriptor {
  int fd = -1;
  bool forWrite = false;
};

// The system calls of a server: a listening socket, accepting connections, and waiting on
// several descriptors at once. Reads, writes and closing go through LineSystem.
class ListenSystem {
 public:
  virtual ~ListenSystem() = default;

  // A non-blocking socket bound to exactly the numeric address host ("127.0.0.1", "::1") and
  // port, listening; value is the descriptor. Port 0 lets the system choose one.
  virtual SysResult Listen(const std::string& host, int port) = 0;
  // The port a socket is bound to.
  virtual int BoundPort(int fd) = 0;
  // The next connection waiting on a listening socket, non-blocking; error EAGAIN when none
  // waits.
  virtual SysResult Accept(int fd) = 0;
  // The numeric address of a connected socket's peer ("127.0.0.1"); empty when unknown.
  virtual std::string PeerAddress(int /*fd*/) { return {}; }
  // A descriptor that holds nothing (/dev/null), kept in reserve: given up, it makes room to
  // accept one connection when all others are in use.
  virtual SysResult OpenSpare() = 0;
  // Returns when one of the descriptors is ready (or failed, or hung up), or after timeout.
  // Negative descriptors are left out.
  virtual void WaitAny(const std::vector<WatchedDescriptor>& watched,
                       std::chrono::milliseconds timeout) = 0;
};

// The machine's system calls. Stateless, shared by the whole program.
ListenSystem& RealListenSystem();

}  // namespace nvq
