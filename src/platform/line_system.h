#pragma once

#include <sys/socket.h>
#include <termios.h>

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

namespace nvq {

// The outcome of one system call: value as the call returns it (a descriptor, a byte count) and
// error the errno it left, 0 when it succeeded.
struct SysResult {
  long value = 0;
  int error = 0;
  bool ok() const { return error == 0; }
};

// A numeric socket address that a connect can use.
struct SocketAddress {
  sockaddr_storage storage{};
  socklen_t size = 0;
};

// A host name being looked up. Done() and Addresses() never block; Descriptor() becomes
// readable when the look-up ends, so an event loop can wait on it.
class PendingLookup {
 public:
  virtual ~PendingLookup() = default;
  virtual int Descriptor() const = 0;
  virtual bool Done() = 0;
  // When done: the addresses found, or empty with error saying why ("unknown host").
  virtual const std::vector<SocketAddress>& Addresses() const = 0;
  virtual const std::string& Error() const = 0;
};

// The system calls behind the game lines (serial devices, sockets, name look-ups), so that tests
// can replace them. Every call returns at once.
class LineSystem {
 public:
  virtual ~LineSystem() = default;

  virtual SysResult OpenDevice(const std::string& path, int flags) = 0;
  virtual SysResult Read(int fd, char* buffer, std::size_t size) = 0;
  virtual SysResult Write(int fd, const char* bytes, std::size_t size) = 0;
  virtual void CloseDescriptor(int fd) = 0;
  // poll() with a zero time-out: the events that hold now.
  virtual short PollNow(int fd, short events) = 0;

  virtual SysResult GetAttributes(int fd, termios& attributes) = 0;
  virtual SysResult SetAttributes(int fd, const termios& attributes) = 0;
  virtual SysResult SetExclusive(int fd) = 0;
  // Raises (up) or drops DTR and RTS.
  virtual SysResult SetModemLines(int fd, bool up) = 0;

  // A non-blocking stream socket for address whose connect has begun: value is the descriptor;
  // error EINPROGRESS means the connect goes on and PendingSocketError tells how it ended.
  virtual SysResult StartConnect(const SocketAddress& address) = 0;
  // The socket's SO_ERROR.
  virtual int PendingSocketError(int fd) = 0;

  // A numeric host ("127.0.0.1", "::1") is found at once; a name is looked up without
  // blocking the caller.
  virtual std::unique_ptr<PendingLookup> LookUp(const std::string& host, int port) = 0;
};

// The machine's system calls. Stateless, shared by the whole program.
LineSystem& RealLineSystem();

}  // namespace nvq
