#include "online/telnet_proxy.h"

#include <cerrno>
#include <cstring>

#include "online/client_line.h"
#include "online/line_address.h"
#include "online/telnet_line.h"

namespace nvq {
namespace {

constexpr std::size_t kPumpBytes = 1 << 16;

std::optional<int> PortOf(std::string_view text) {
  if (text.empty() || text.size() > 5) return std::nullopt;
  int port = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    port = port * 10 + (c - '0');
  }
  if (port > 65535) return std::nullopt;
  return port;
}

}  // namespace

std::optional<ListenAddress> ParseListenAddress(std::string_view text) {
  ListenAddress address;
  std::size_t colon = 0;
  if (text.starts_with('[')) {
    const std::size_t close = text.find(']');
    if (close == std::string_view::npos || close + 1 >= text.size() || text[close + 1] != ':') {
      return std::nullopt;
    }
    address.host = std::string(text.substr(1, close - 1));
    colon = close + 1;
  } else {
    colon = text.rfind(':');
    if (colon == std::string_view::npos || colon == 0) return std::nullopt;
    address.host = std::string(text.substr(0, colon));
    if (address.host.find(':') != std::string::npos) return std::nullopt;
  }
  const std::optional<int> port = PortOf(text.substr(colon + 1));
  if (!port) return std::nullopt;
  address.port = *port;
  return address;
}

// The host connection as an online job sees it: the proxy's own, whose output still goes to the
// client, the log and the live capture as the job reads it.
class TelnetProxy::LentLine final : public GameLine {
 public:
  explicit LentLine(TelnetProxy& proxy) : proxy_(proxy), name_(proxy.host_->Name()) {}
  ~LentLine() override { Close(); }

  LineState State() const override {
    if (!open_ || proxy_.host_ == nullptr) return LineState::kClosed;
    return proxy_.host_->State();
  }
  const std::string& Reason() const override {
    if (!open_ || proxy_.host_ == nullptr) return kGone;
    return proxy_.host_->Reason();
  }
  const std::string& Name() const override { return name_; }
  int Descriptor() const override {
    return open_ && proxy_.host_ != nullptr ? proxy_.host_->Descriptor() : -1;
  }
  bool WantsWrite() const override {
    return open_ && proxy_.host_ != nullptr && proxy_.host_->WantsWrite();
  }
  void Pump(std::string& received, std::size_t maxBytes) override {
    if (!open_ || proxy_.host_ == nullptr) return;
    const std::size_t before = received.size();
    proxy_.host_->Pump(received, maxBytes);
    proxy_.JobHostBytes(std::string_view(received).substr(before));
  }
  void Send(std::string_view bytes) override {
    if (open_ && proxy_.host_ != nullptr) proxy_.host_->Send(bytes);
  }
  void Close() override {
    if (!open_) return;
    open_ = false;
    proxy_.EndJob();
  }

 private:
  static inline const std::string kGone = "The player's client left; the connection was closed";
  TelnetProxy& proxy_;
  std::string name_;
  bool open_ = true;
};

TelnetProxy::TelnetProxy(LineSystem& lines, ListenSystem& listen, ListenAddress address,
                         HostOpener openHost, ProxyStorage storage)
    : lines_(lines),
      listen_(listen),
      address_(std::move(address)),
      openHost_(std::move(openHost)),
      storage_(std::move(storage)) {}

TelnetProxy::~TelnetProxy() {
  Disconnect();
  if (listener_ >= 0) lines_.CloseDescriptor(listener_);
}

bool TelnetProxy::Listen(std::string& error) {
  const SysResult result = listen_.Listen(address_.host, address_.port);
  if (!result.ok()) {
    error = result.error == EINVAL ? std::string("not a numeric address")
                                   : std::string(std::strerror(result.error));
    return false;
  }
  listener_ = static_cast<int>(result.value);
  port_ = listen_.BoundPort(listener_);
  return true;
}

std::vector<WatchedDescriptor> TelnetProxy::Watched() const {
  std::vector<WatchedDescriptor> watched{{listener_, false}};
  if (client_) watched.push_back({client_->Descriptor(), client_->WantsWrite()});
  // While a job runs, the job's session reads the host; while the client lags, nobody does.
  if (host_ && !jobRunning_ && !(client_ && client_->WantsWrite())) {
    watched.push_back({host_->Descriptor(), host_->WantsWrite()});
  }
  return watched;
}

std::string TelnetProxy::Status() const {
  if (client_) return "Proxy: client connected to " + hostAddress_;
  const bool v6 = address_.host.find(':') != std::string::npos;
  return "Proxy: waiting on " + (v6 ? "[" + address_.host + "]" : address_.host) + ":" +
         std::to_string(port_);
}

std::string TelnetProxy::LogPath() const {
  return log_ ? log_->Path() : std::string();
}

void TelnetProxy::Pump() {
  Accept();
  if (!client_) return;
  if (draining_) {
    // The host has gone; what it sent last still reaches the client before it is closed.
    std::string none;
    client_->Pump(none, 0);
    if (!client_->WantsWrite() || client_->State() != LineState::kOpen) EndClient("");
    return;
  }
  scratch_.clear();
  client_->Pump(scratch_, kPumpBytes);
  // During a job the player watches; what they type would disturb the job's dialogue.
  if (!scratch_.empty() && !jobRunning_ && host_) host_->Send(scratch_);
  if (client_->State() != LineState::kOpen) {
    EndClient("");
    return;
  }
  // The host is read only while the client keeps up, so that a slow client slows the host
  // down instead of filling the memory.
  if (host_ && !jobRunning_ && !client_->WantsWrite()) {
    scratch_.clear();
    host_->Pump(scratch_, kPumpBytes);
    HostBytes(scratch_);
  }
  if (host_ && (host_->State() == LineState::kClosed || host_->State() == LineState::kFailed)) {
    std::string reason = host_->Reason().empty() ? "closed" : host_->Reason();
    client_->Send("[NVQ] " + hostAddress_ + ": " + reason + "\r\n");
    host_->Close();
    host_.reset();
    FinishSession();
    draining_ = true;
    std::string none;
    client_->Pump(none, 0);
    if (!client_->WantsWrite()) EndClient("");
    return;
  }
  std::string none;
  client_->Pump(none, 0);  // sends what waits for the client
}

void TelnetProxy::Accept() {
  if (listener_ < 0) return;
  for (;;) {
    const SysResult accepted = listen_.Accept(listener_);
    if (!accepted.ok()) return;
    const int fd = static_cast<int>(accepted.value);
    if (client_) {
      // A best effort: the refused client gets one line if its socket takes it at once.
      const std::string busy = kBusyText;
      lines_.Write(fd, busy.data(), busy.size());
      lines_.CloseDescriptor(fd);
      continue;
    }
    StartClient(fd);
  }
}

void TelnetProxy::StartClient(int fd) {
  client_ = std::make_unique<ClientLine>(lines_, fd, "client");
  host_ = openHost_();
  const std::optional<LineAddress> address = ParseLineAddress(host_ ? host_->Name() : "");
  if (!host_ || !address || address->kind == LineAddress::Kind::kDevice) {
    const std::string name = host_ ? host_->Name() : std::string();
    if (host_) host_->Close();
    host_.reset();
    client_->Send("[NVQ] " + name + " is no telnet:// or tcp:// line; bye\r\n");
    EndClient("");
    return;
  }
  hostAddress_ = address->host + ":" + std::to_string(address->port);
  if (auto* telnet = dynamic_cast<TelnetLine*>(host_.get())) {
    telnet->OnHostOption([this](int option, bool enabled) {
      if (client_) client_->Offer(option, enabled);
    });
  } else {
    // A host of plain TCP negotiates nothing; the game echoes every key itself all the same.
    client_->Offer(ClientLine::kEcho, true);
    client_->Offer(ClientLine::kSuppressGoAhead, true);
  }
  log_ = std::make_unique<SessionLog>(storage_.files, storage_.output, storage_.logDirectory);
  capture_ = std::make_unique<LiveCapture>(storage_.store);
}

void TelnetProxy::HostBytes(std::string_view bytes) {
  if (bytes.empty()) return;
  hostBytesSeen_ += bytes.size();
  if (client_) client_->Send(bytes);
  if (log_) log_->Write(bytes);
  if (capture_) capture_->Feed(bytes);
}

void TelnetProxy::JobHostBytes(std::string_view bytes) {
  // The job's session logs and evaluates these itself.
  if (client_) client_->Send(bytes);
}

void TelnetProxy::EndClient(const std::string& why) {
  if (client_) {
    if (!why.empty()) client_->Send(why);
    std::string none;
    client_->Pump(none, 0);
    client_->Close();
    client_.reset();
    ++clientsLeft_;
  }
  if (host_) {
    host_->Close();
    host_.reset();
  }
  FinishSession();
  draining_ = false;
  jobRunning_ = false;
}

void TelnetProxy::FinishSession() {
  if (capture_) capture_->Finish();
  capture_.reset();
  if (log_) log_->Flush();
  log_.reset();
}

void TelnetProxy::TellClient(std::string_view text) {
  if (client_) client_->Send(text);
}

void TelnetProxy::Disconnect() {
  EndClient("");
}

std::unique_ptr<GameLine> TelnetProxy::LendHostLine() {
  if (!client_ || !host_ || jobRunning_) return nullptr;
  jobRunning_ = true;
  if (log_) log_->Flush();  // the log is whole up to the job
  client_->Send(kJobRunningText);
  return std::make_unique<LentLine>(*this);
}

void TelnetProxy::EndJob() {
  if (!jobRunning_) return;
  jobRunning_ = false;
  if (client_) client_->Send(kJobFinishedText);
}

}  // namespace nvq
