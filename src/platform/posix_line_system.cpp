/*
 * Puts the system calls for terminal devices and outgoing stream connections behind one interface,
 * pairing each plain call's result with errno when it is negative. Connecting goes in steps:
 * LookUp yields a PendingLookup whose addresses count once Done returns true, StartConnect begins
 * a non-blocking connection, and PendingSocketError fetches its outcome later. Numeric hosts are
 * answered at once by FinishedLookup. Names go to ThreadLookup, which shares a mutex-guarded
 * result and a pipe with a detached thread, so the caller can poll for the answer instead of
 * waiting.
 */
#include <fcntl.h>
#include <netdb.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <mutex>
#include <thread>
#include <utility>

#include "platform/line_system.h"

namespace nvq {
namespace {

std::string LookupError(int code) {
  if (code == EAI_NONAME) return "unknown host";
  std::string text = gai_strerror(code);
  // Messages are put into the middle of a sentence style by lowering an ASCII capital: 'T' is 84,
  // and 84 + 32 = 116 is 't'.
  if (!text.empty() && text[0] >= 'A' && text[0] <= 'Z') text[0] = static_cast<char>(text[0] + 32);
  return text;
}

// getaddrinfo for host and port; numericOnly refuses names, so that the call cannot block.
int Resolve(const std::string& host, int port, bool numericOnly,
            std::vector<SocketAddress>& addresses) {
  addrinfo hints{};
  hints.ai_family = AF_UNSPEC;
  // Without a socket type, getaddrinfo would list the same address once for each type it supports.
  hints.ai_socktype = SOCK_STREAM;
  hints.ai_flags = AI_NUMERICSERV | (numericOnly ? AI_NUMERICHOST : 0);
  addrinfo* found = nullptr;
  const int code = getaddrinfo(host.c_str(), std::to_string(port).c_str(), &hints, &found);
  if (code != 0) return code;
  for (const addrinfo* a = found; a != nullptr; a = a->ai_next) {
    SocketAddress address;
    std::memcpy(&address.storage, a->ai_addr, a->ai_addrlen);
    address.size = a->ai_addrlen;
    addresses.push_back(address);
  }
  // The list belongs to getaddrinfo, so the addresses are copied out before it is released.
  freeaddrinfo(found);
  return 0;
}

class FinishedLookup : public PendingLookup {
 public:
  FinishedLookup(std::vector<SocketAddress> addresses, std::string error)
      : addresses_(std::move(addresses)), error_(std::move(error)) {}
  int Descriptor() const override { return -1; }
  bool Done() override { return true; }
  const std::vector<SocketAddress>& Addresses() const override { return addresses_; }
  const std::string& Error() const override { return error_; }

 private:
  std::vector<SocketAddress> addresses_;
  std::string error_;
};

// What a look-up thread and its PendingLookup share; the last of the two to let go closes the
// pipe, so a session that gives up on a slow name server leaves nothing dangling.
struct LookupShared {
  std::mutex mutex;
  bool done = false;
  std::vector<SocketAddress> addresses;
  std::string error;
  int pipe[2] = {-1, -1};
  ~LookupShared() {
    for (const int fd : pipe) {
      if (fd >= 0) ::close(fd);
    }
  }
};

// Names go to getaddrinfo on a thread of their own, since it may wait for a name server for
// many seconds; the thread writes a byte into a pipe when it is done.
class ThreadLookup : public PendingLookup {
 public:
  ThreadLookup(const std::string& host, int port) : shared_(std::make_shared<LookupShared>()) {
    // Both ends are non-blocking, so neither the look-up thread nor a reader of the pipe can hang
    // on it. If no pipe can be made, the look-up counts as done at once, with an error and no
    // addresses.
    if (::pipe2(shared_->pipe, O_CLOEXEC | O_NONBLOCK) != 0) {
      done_ = true;
      error_ = std::strerror(errno);
      return;
    }
    // The thread captures copies and its own reference to the shared state, but never this, so a
    // ThreadLookup may be destroyed while getaddrinfo is still waiting.
    std::thread([shared = shared_, host, port] {
      std::vector<SocketAddress> addresses;
      const int code = Resolve(host, port, false, addresses);
      // The lock is taken only after Resolve has returned; holding it earlier would make Done wait
      // for the name server.
      const std::lock_guard lock(shared->mutex);
      shared->addresses = std::move(addresses);
      if (code != 0) shared->error = LookupError(code);
      shared->done = true;
      const char wake = 1;
      [[maybe_unused]] const ssize_t written = ::write(shared->pipe[1], &wake, 1);
    }).detach();
  }
  // The wake byte is not read here, so the pipe stays readable; returning -1 once the result is
  // taken keeps a poll loop from waking for it again and again.
  int Descriptor() const override { return done_ ? -1 : shared_->pipe[0]; }
  bool Done() override {
    if (done_) return true;
    const std::lock_guard lock(shared_->mutex);
    if (!shared_->done) return false;
    done_ = true;
    // The result moves into members that the thread never touches, which is why Addresses and
    // Error need no lock. Until Done has returned true they give the empty initial values, unless
    // the constructor failed.
    addresses_ = std::move(shared_->addresses);
    error_ = shared_->error;
    return true;
  }
  const std::vector<SocketAddress>& Addresses() const override { return addresses_; }
  const std::string& Error() const override { return error_; }

 private:
  std::shared_ptr<LookupShared> shared_;
  bool done_ = false;
  std::vector<SocketAddress> addresses_;
  std::string error_;
};

SysResult Outcome(long value) {
  return value < 0 ? SysResult{value, errno} : SysResult{value, 0};
}

class PosixLineSystem : public LineSystem {
 public:
  SysResult OpenDevice(const std::string& path, int flags) override {
    return Outcome(::open(path.c_str(), flags | O_CLOEXEC));
  }
  SysResult Read(int fd, char* buffer, std::size_t size) override {
    return Outcome(::read(fd, buffer, size));
  }
  SysResult Write(int fd, const char* bytes, std::size_t size) override {
    // A socket whose peer has gone must not end the program with SIGPIPE.
    const SysResult sent = Outcome(::send(fd, bytes, size, MSG_NOSIGNAL));
    // Terminal devices are not sockets, so send refuses them with ENOTSOCK before anything is
    // written, and the same bytes then go through write.
    if (sent.error != ENOTSOCK) return sent;
    return Outcome(::write(fd, bytes, size));
  }
  void CloseDescriptor(int fd) override { ::close(fd); }
  short PollNow(int fd, short events) override {
    pollfd entry{fd, events, 0};
    // A failed poll gives -1 and an idle descriptor 0; both are reported as no events.
    return ::poll(&entry, 1, 0) == 1 ? entry.revents : 0;
  }
  SysResult GetAttributes(int fd, termios& attributes) override {
    return Outcome(::tcgetattr(fd, &attributes));
  }
  SysResult SetAttributes(int fd, const termios& attributes) override {
    return Outcome(::tcsetattr(fd, TCSANOW, &attributes));
  }
  SysResult SetExclusive(int fd) override { return Outcome(::ioctl(fd, TIOCEXCL)); }
  SysResult SetModemLines(int fd, bool up) override {
    int lines = TIOCM_DTR | TIOCM_RTS;
    // TIOCMBIS and TIOCMBIC change just the lines named in the mask and leave the other modem
    // lines as they are.
    return Outcome(::ioctl(fd, up ? TIOCMBIS : TIOCMBIC, &lines));
  }
  SysResult StartConnect(const SocketAddress& address) override {
    const int fd =
        ::socket(address.storage.ss_family, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0) return Outcome(fd);
    const int result =
        ::connect(fd, reinterpret_cast<const sockaddr*>(&address.storage), address.size);
    // The descriptor is returned even when connect reports an error, because EINPROGRESS is the
    // normal answer of a non-blocking socket. The caller therefore has to close it whenever the
    // value is not negative.
    return SysResult{fd, result == 0 ? 0 : errno};
  }
  int PendingSocketError(int fd) override {
    int error = 0;
    socklen_t size = sizeof error;
    // Reading SO_ERROR also clears it, so the reason for a failed connection can be fetched only
    // once.
    if (::getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &size) != 0) return errno;
    return error;
  }
  std::unique_ptr<PendingLookup> LookUp(const std::string& host, int port) override {
    std::vector<SocketAddress> addresses;
    const int code = Resolve(host, port, true, addresses);
    if (code == 0) return std::make_unique<FinishedLookup>(std::move(addresses), "");
    // EAI_NONAME here means that the host is not a numeric address and needs a real look-up; other
    // codes are final and are reported without starting a thread.
    if (code != EAI_NONAME) return std::make_unique<FinishedLookup>(addresses, LookupError(code));
    return std::make_unique<ThreadLookup>(host, port);
  }
};

}  // namespace

LineSystem& RealLineSystem() {
  static PosixLineSystem system;
  return system;
}

}  // namespace nvq
