#include "online/stream_line.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <utility>

#include "online/read_turn.h"

namespace nvq {
namespace {

// The most bytes one Pump takes from the system, data or protocol: a host that sends nothing
// but negotiation, or a subnegotiation that never ends, still gives the caller its turn.
constexpr std::size_t kReadBudget = 64 * 1024;
// Reads as large as the budget: a stream that does not pause (the proxy's relay) then takes
// one system call per pump rather than sixteen.
constexpr std::size_t kReadChunk = kReadBudget;

}  // namespace

StreamLine::~StreamLine() {
  // BeforeClose is a virtual of a subclass that is gone by now: subclasses close themselves.
  CloseDescriptor();
}

std::string StreamLine::OpenFailureText(int error) {
  std::string text = std::strerror(error);
  if (!text.empty() && text[0] >= 'A' && text[0] <= 'Z') text[0] = static_cast<char>(text[0] + 32);
  return text;
}

void StreamLine::Opened(int fd) {
  fd_ = fd;
  state_ = LineState::kOpen;
}

void StreamLine::Fail(std::string reason) {
  CloseDescriptor();
  state_ = LineState::kFailed;
  reason_ = std::move(reason);
}

void StreamLine::Lost(std::string reason) {
  CloseDescriptor();
  state_ = LineState::kClosed;
  reason_ = std::move(reason);
  output_.clear();
}

// Resetting fd_ to -1 lets Close, Lost and the destructor all come here without closing the same
// number twice.
void StreamLine::CloseDescriptor() {
  if (fd_ < 0) return;
  system_.CloseDescriptor(fd_);
  fd_ = -1;
}

// Bytes sent while still connecting are queued and leave with the first Pump after the line opens.
void StreamLine::Send(std::string_view bytes) {
  if (state_ == LineState::kFailed || state_ == LineState::kClosed) return;
  Encode(bytes, output_);
}

void StreamLine::Pump(std::string& received, std::size_t maxBytes) {
  if (state_ != LineState::kOpen) return;
  FlushOutput();
  if (state_ == LineState::kOpen) ReadInput(received, maxBytes);
  if (state_ == LineState::kOpen) FlushOutput();  // replies to what was just read
}

void StreamLine::FlushOutput() {
  EndEncoding(output_);
  while (!output_.empty()) {
    const SysResult result = system_.Write(fd_, output_.data(), output_.size());
    if (result.error == EAGAIN || result.error == EWOULDBLOCK || result.error == EINTR) return;
    if (!result.ok()) {
      const bool peerGone = result.error == EPIPE || result.error == ECONNRESET;
      Lost(peerGone ? kClosedByHost : std::strerror(result.error));
      return;
    }
    output_.erase(0, static_cast<std::size_t>(result.value));
  }
}

void StreamLine::ReadInput(std::string& received, std::size_t maxBytes) {
  // Decoding never makes more data bytes than it is given, so reading no more than the room
  // left keeps the rest with the system. While the replies to what was read wait for a peer
  // that does not take them, nothing more is read: it would only make more replies.
  const std::size_t limit = received.size() + maxBytes;
  std::size_t taken = 0;
  while (received.size() < limit && taken < kReadBudget && output_.size() < kQueueLimit &&
         (turn_ == nullptr || !turn_->Spent())) {
    raw_.resize(std::min({kReadChunk, limit - received.size(), kReadBudget - taken}));
    const SysResult result = system_.Read(fd_, raw_.data(), raw_.size());
    if (result.error == EAGAIN || result.error == EWOULDBLOCK || result.error == EINTR) return;
    if (!result.ok()) {
      Lost(result.error == ECONNRESET ? kClosedByHost : std::strerror(result.error));
      return;
    }
    if (result.value == 0) {
      if (ZeroReadIsEnd()) Lost(kClosedByHost);
      return;
    }
    taken += static_cast<std::size_t>(result.value);
    if (turn_ != nullptr) turn_->Took(static_cast<std::size_t>(result.value));
    Decode(std::string_view(raw_.data(), static_cast<std::size_t>(result.value)), received);
    if (state_ != LineState::kOpen) return;
  }
}

// Makes one last attempt to write the queue and discards what the system does not take. A failed
// line keeps its kFailed state and reason.
void StreamLine::Close() {
  if (fd_ >= 0 && state_ == LineState::kOpen) {
    FlushOutput();
    if (fd_ >= 0) BeforeClose();
  }
  CloseDescriptor();
  output_.clear();
  if (state_ == LineState::kOpen || state_ == LineState::kConnecting) state_ = LineState::kClosed;
}

}  // namespace nvq
