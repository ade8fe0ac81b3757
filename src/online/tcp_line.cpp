/*
 * Carries a connect from look-up to open socket in steps driven by Pump. While lookup_ is set the
 * addresses are awaited; after that connectingFd_ holds the attempt under way. Opened then hands
 * the descriptor to StreamLine, which does the reading and writing.
 */
#include "online/tcp_line.h"

#include <poll.h>

#include <cerrno>

namespace nvq {

TcpLine::TcpLine(LineSystem& system, std::string name, const std::string& host, int port)
    : StreamLine(system, std::move(name)), lookup_(system.LookUp(host, port)) {
  ContinueConnect();
}

TcpLine::~TcpLine() {
  if (connectingFd_ >= 0) System().CloseDescriptor(connectingFd_);
}

// The caller has to wait on whatever the current stage depends on: the look-up first, then the
// connecting socket.
int TcpLine::Descriptor() const {
  if (State() != LineState::kConnecting) return StreamLine::Descriptor();
  if (lookup_ != nullptr) return lookup_->Descriptor();
  return connectingFd_;
}

bool TcpLine::WantsWrite() const {
  // A connecting socket reports its outcome by becoming writable.
  if (State() == LineState::kConnecting) return lookup_ == nullptr && connectingFd_ >= 0;
  return StreamLine::WantsWrite();
}

void TcpLine::Pump(std::string& received, std::size_t maxBytes) {
  if (State() == LineState::kConnecting) ContinueConnect();
  StreamLine::Pump(received, maxBytes);
}

void TcpLine::Close() {
  lookup_.reset();
  if (connectingFd_ >= 0) System().CloseDescriptor(connectingFd_);
  connectingFd_ = -1;
  StreamLine::Close();
}

void TcpLine::ContinueConnect() {
  if (lookup_ != nullptr) {
    if (!lookup_->Done()) return;
    addresses_ = lookup_->Addresses();
    const std::string error = lookup_->Error();
    lookup_.reset();
    if (addresses_.empty()) {
      Fail(error.empty() ? "unknown host" : error);
      return;
    }
    TryNextAddress();
    return;
  }
  if (connectingFd_ < 0) return;
  // None of these flags means the attempt is undecided; the next Pump asks again.
  if ((System().PollNow(connectingFd_, POLLOUT) & (POLLOUT | POLLERR | POLLHUP)) == 0) return;
  const int error = System().PendingSocketError(connectingFd_);
  if (error == 0) {
    const int fd = connectingFd_;
    // Cleared before Opened, so that one member at a time owns the descriptor and it is closed
    // once.
    connectingFd_ = -1;
    Opened(fd);
    Connected();
    return;
  }
  System().CloseDescriptor(connectingFd_);
  connectingFd_ = -1;
  lastError_ = error;
  TryNextAddress();
}

void TcpLine::TryNextAddress() {
  while (nextAddress_ < addresses_.size()) {
    const SysResult started = System().StartConnect(addresses_[nextAddress_++]);
    if (started.ok()) {
      Opened(static_cast<int>(started.value));
      Connected();
      return;
    }
    if (started.error == EINPROGRESS) {
      // Here the result carries an error and a usable descriptor together.
      connectingFd_ = static_cast<int>(started.value);
      return;
    }
    if (started.value >= 0) System().CloseDescriptor(static_cast<int>(started.value));
    lastError_ = started.error;
  }
  // The reason comes from the last address that failed; earlier errors are overwritten.
  Fail(OpenFailureText(lastError_ != 0 ? lastError_ : ECONNREFUSED));
}

}  // namespace nvq
