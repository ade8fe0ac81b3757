#include "online/telnet_proxy.h"

#include <cerrno>
#include <cstring>

#include "online/client_line.h"
#include "online/line_address.h"
#include "online/telnet_line.h"

namespace nvq {
namespace {

// Connections taken from the listener in one pump at most.
constexpr int kAcceptsPerPump = 16;
constexpr int kAcceptEvery = 16;

bool IsOutOfDescriptors(int error) {
  return error == EMFILE || error == ENFILE || error == ENOBUFS || error == ENOMEM;
}

constexpr std::size_t kPumpBytes = 1 << 16;
constexpr std::size_t kFlushBytes = 1 << 20;

std::optional<int> PortOf(std::string_view text) {
  // Five digits keep the sum at 99999 or less, so it cannot overflow before the range check. "0"
  // is accepted, "65536" is not.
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

// Splits host and port. "[::1]:2323" gives host "::1" and port 2323; "::1:2323" is refused,
// because without brackets the last colon could belong to the address.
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
  if (spare_ >= 0) lines_.CloseDescriptor(spare_);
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
  const SysResult spare = listen_.OpenSpare();
  if (spare.ok()) spare_ = static_cast<int>(spare.value);
  return true;
}

std::vector<WatchedDescriptor> TelnetProxy::Watched() const {
  std::vector<WatchedDescriptor> watched{{acceptPaused_ ? -1 : listener_, false}};
  // Room in the capture's queue again, lines to store, everything stored.
  if (capture_ && capture_->WakeDescriptor() >= 0) {
    watched.push_back({capture_->WakeDescriptor(), false});
  }
  // The client's keys are read only while the host takes them (see Pump).
  const bool hostTakes = !host_ || host_->Line().QueuedOutput() < GameLine::kQueueLimit;
  if (client_) {
    watched.push_back(
        {client_->Descriptor(), client_->WantsWrite(), hostTakes && client_->WantsRead()});
  }
  // While a job runs, the job's session reads the host; while the client lags, nobody does.
  if (host_ && !jobRunning_ && !(client_ && client_->WantsWrite())) {
    const bool captureTakes = !capture_ || capture_->HasRoom();
    watched.push_back({host_->Line().Descriptor(), host_->Line().WantsWrite(),
                       captureTakes && host_->Line().WantsRead()});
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

std::uint64_t TelnetProxy::HostBytesCaptured() const {
  return capturedBefore_ + (capture_ ? capture_->BytesStored() : 0);
}

void TelnetProxy::Pump() {
  if (capture_) {
    capture_->ClearWake();
    capture_->StoreLines();
  }
  // Each look for a waiting connection is a system call: while the host streams (the last read
  // took all it could), the listener is looked at every kAcceptEvery pumps only.
  if (!streaming_ || ++pumpsSinceAccept_ >= kAcceptEvery) {
    pumpsSinceAccept_ = 0;
    Accept();
  }
  if (!client_) return;
  // Each side is read for one turn at most: neither a client nor a host that floods holds the
  // loop, whatever its telnet swallows. The host connection is held until its turn has ended:
  // this pump may close it.
  const std::shared_ptr<GameConnection> host = host_;
  const ReadTurn::Scope clientTurn(&clientTurn_, storage_.clock);
  const ReadTurn::Scope hostTurn(host ? &host->Turn() : nullptr, storage_.clock);
  if (draining_) {
    // The host has gone; what it sent last still reaches the client before it is closed.
    std::string none;
    client_->Pump(none, 0);
    if (!client_->WantsWrite() || client_->State() != LineState::kOpen) EndClient("");
    return;
  }
  scratch_.clear();
  // The client's keys are taken only while the host takes what it was sent before.
  const bool hostTakes = !host_ || host_->Line().QueuedOutput() < GameLine::kQueueLimit;
  client_->Pump(scratch_, hostTakes ? kPumpBytes : 0);
  // During a job the player watches; what they type would disturb the job's dialogue.
  if (!scratch_.empty()) lastKeys_ = storage_.clock.Now();
  if (!scratch_.empty() && !jobRunning_ && host_) {
    host_->Send(scratch_);
    // The player may take the game anywhere: the next job finds the computer prompt itself.
    host_->Game().ComputerReady = false;
  }
  if (client_->State() != LineState::kOpen) {
    EndClient("");
    return;
  }
  SendNotes(false);  // a note held past its time goes out even when the host says nothing
  // The host is read only while the client and the live capture keep up, so that a slow client
  // or capture slows the host down instead of filling the memory.
  if (host_ && !jobRunning_ && !client_->WantsWrite() && (!capture_ || capture_->HasRoom())) {
    scratch_.clear();
    host_->PumpInto(scratch_, kPumpBytes);
    HostBytes(scratch_);
    streaming_ = scratch_.size() == kPumpBytes;
    // The log is on disk and the live capture has stored the lines as the play goes (tail -f
    // shows the log): both are flushed whenever the host has nothing more at once, and after
    // every kFlushBytes of a stream that does not pause.
    unflushed_ += scratch_.size();
    if (unflushed_ > 0 && (scratch_.size() < kPumpBytes || unflushed_ >= kFlushBytes)) {
      if (log_) log_->Flush();
      if (capture_) capture_->Flush();
      unflushed_ = 0;
    }
  } else if (host_ && !jobRunning_) {
    // Nothing is read, but the player's keys still go out.
    scratch_.clear();
    host_->PumpInto(scratch_, 0);
    streaming_ = false;
  } else {
    streaming_ = false;
  }
  // While a job runs, its session reads the host; the proxy only sees that the host has gone.
  if (host_ && !host_->Live() && !(jobRunning_ && host_->Pending() > 0)) {
    const std::string& why = host_->Line().Reason();
    TellClient("[NVQ] " + hostAddress_ + ": " + (why.empty() ? "closed" : why) + "\r\n");
    SendNotes(true);
    CloseHost();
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
  acceptPaused_ = false;
  for (int attempt = 0; attempt < kAcceptsPerPump; ++attempt) {
    const SysResult accepted = listen_.Accept(listener_);
    if (!accepted.ok()) {
      if (accepted.error == EAGAIN) return;
      if (IsOutOfDescriptors(accepted.error)) {
        RefuseWithSpare();
        if (acceptPaused_) return;
      }
      continue;  // a connection that broke off while it waited; the next one may be fine
    }
    const int fd = static_cast<int>(accepted.value);
    if (client_ && MayTakeOver(fd)) {
      TakeOver(fd);
      continue;
    }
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

// Out of descriptors, a connection would stay in the listener's queue and keep it readable, so
// that the loop spun without end while the caller heard nothing. The spare descriptor is given
// up to take the connection, which hears why it is refused, and taken again; without a spare
// the listener is left out of the next wait.
void TelnetProxy::RefuseWithSpare() {
  if (spare_ >= 0) {
    lines_.CloseDescriptor(spare_);
    spare_ = -1;
    const SysResult accepted = listen_.Accept(listener_);
    if (accepted.ok()) {
      const int fd = static_cast<int>(accepted.value);
      const std::string text = client_ ? kBusyText : kNoRoomText;
      lines_.Write(fd, text.data(), text.size());
      lines_.CloseDescriptor(fd);
    }
    const SysResult spare = listen_.OpenSpare();
    if (spare.ok()) spare_ = static_cast<int>(spare.value);
  }
  if (spare_ < 0) acceptPaused_ = true;
}

bool TelnetProxy::MayTakeOver(int fd) {
  if (draining_ || clientAddress_.empty()) return false;
  if (storage_.clock.Now() - lastKeys_ < kIdleTakeover) return false;
  return listen_.PeerAddress(fd) == clientAddress_;
}

void TelnetProxy::TakeOver(int fd) {
  TellClient(kTakenOverText);
  SendNotes(true);
  std::string none;
  client_->Pump(none, 0);
  client_->Close();
  ++clientsLeft_;
  client_ = std::make_unique<ClientLine>(lines_, fd, "client");
  notes_ = ClientNotes();
  client_->ReadWithin(&clientTurn_);
  lastKeys_ = storage_.clock.Now();
  for (const auto& [option, enabled] : hostOptions_) client_->Offer(option, enabled);
  TellClient(kTakeOverText);
  if (jobRunning_) TellClient(kJobRunningText);
}

void TelnetProxy::StartClient(int fd) {
  client_ = std::make_unique<ClientLine>(lines_, fd, "client");
  notes_ = ClientNotes();
  client_->ReadWithin(&clientTurn_);
  clientAddress_ = listen_.PeerAddress(fd);
  lastKeys_ = storage_.clock.Now();
  hostOptions_.clear();
  std::unique_ptr<GameLine> line = openHost_();
  const std::optional<LineAddress> address = ParseLineAddress(line ? line->Name() : "");
  if (!line || !address || address->kind == LineAddress::Kind::kDevice) {
    const std::string name = line ? line->Name() : std::string();
    if (line) line->Close();
    client_->Send("[NVQ] " + name + " is no telnet:// or tcp:// line; bye\r\n");
    EndClient("");
    return;
  }
  host_ = std::make_shared<GameConnection>(std::move(line));
  hostAddress_ = address->host + ":" + std::to_string(address->port);
  if (auto* telnet = dynamic_cast<TelnetLine*>(&host_->Line())) {
    telnet->OnHostOption([this](int option, bool enabled) {
      hostOptions_[option] = enabled;
      if (client_) client_->Offer(option, enabled);
    });
  } else {
    // A host of plain TCP negotiates nothing; the game echoes every key itself all the same.
    hostOptions_ = {{ClientLine::kEcho, true}, {ClientLine::kSuppressGoAhead, true}};
    for (const auto& [option, enabled] : hostOptions_) client_->Offer(option, enabled);
  }
  log_ = std::make_unique<SessionLog>(storage_.files, logFiles_, storage_.logDirectory,
                                      SessionLog::Creation::kOnFirstByte);
  capture_ = std::make_unique<ThreadedLiveCapture>(storage_.store, storage_.storeLock);
}

void TelnetProxy::HostBytes(std::string_view bytes) {
  if (bytes.empty()) return;
  RelayToClient(bytes);
  if (client_) {
    // The player sees what the host sent (the echo of a key) before the log and the capture
    // are handed it.
    std::string none;
    client_->Pump(none, 0);
  }
  if (log_) log_->Write(bytes);
  if (capture_) capture_->Feed(bytes);
}

void TelnetProxy::EndClient(const std::string& why) {
  // What the host still sends reaches the log, the live capture and the client before both go.
  CloseHost();
  if (client_) {
    if (!why.empty()) TellClient(why);
    SendNotes(true);
    std::string none;
    client_->Pump(none, 0);
    client_->Close();
    client_.reset();
    ++clientsLeft_;
  }
  FinishSession();
  clientAddress_.clear();
  draining_ = false;
  jobRunning_ = false;
}

void TelnetProxy::CloseHost() {
  if (!host_) return;
  // Outside a job the proxy logs the connection; a job's session reads the rest from the ring.
  if (!jobRunning_) host_->SetIdleSink([this](std::string_view bytes) { HostBytes(bytes); });
  host_->DrainThenClose(
      [this](int fd, std::chrono::milliseconds timeout) {
        listen_.WaitAny({{fd, false}}, timeout);
      },
      storage_.clock);
  host_->SetWatcher({});
  host_.reset();
}

void TelnetProxy::FinishSession() {
  if (capture_) {
    // Waits for the capture to store the last of the stream (a bounded queue).
    capture_->Finish();
    capturedBefore_ += capture_->BytesStored();
  }
  capture_.reset();
  if (log_) log_->Flush();
  log_.reset();
}

void TelnetProxy::TellClient(std::string_view text) {
  if (!client_) return;
  notes_.Add(text, storage_.clock.Now());
  SendNotes(false);
}

void TelnetProxy::SendNotes(bool force) {
  if (!client_ || !notes_.Holding()) return;
  relayed_.clear();
  notes_.Release(storage_.clock.Now(), force, relayed_);
  if (!relayed_.empty()) client_->Send(relayed_);
}

void TelnetProxy::RelayToClient(std::string_view bytes) {
  if (!client_) return;
  if (!notes_.Holding()) {
    notes_.Follow(bytes);
    client_->Send(bytes);
    return;
  }
  relayed_.clear();
  notes_.Relay(bytes, storage_.clock.Now(), relayed_);
  client_->Send(relayed_);
}

std::optional<std::chrono::steady_clock::time_point> TelnetProxy::NoteDueAt() const {
  return client_ ? notes_.DueAt() : std::nullopt;
}

void TelnetProxy::Disconnect() {
  EndClient("");
}

std::shared_ptr<GameConnection> TelnetProxy::LendHost() {
  if (!client_ || !host_ || jobRunning_ || draining_) return nullptr;
  jobRunning_ = true;
  if (log_) log_->FlushWhole();  // the log is whole up to the job
  // The job's session stores into the universe itself, on this thread: the capture has done
  // first, and it is fed nothing until the job ends.
  if (capture_) capture_->Drain();
  TellClient(kJobRunningText);
  // The player watches the job: the host's output reaches the client as the job's session
  // reads it (the session logs and evaluates it itself), no faster than the client takes it.
  host_->SetWatcher({[this]() -> std::size_t {
                       if (!client_) return GameLine::kQueueLimit;
                       const std::size_t queued = client_->QueuedOutput();
                       return queued < GameLine::kQueueLimit ? GameLine::kQueueLimit - queued : 0;
                     },
                     [this](std::string_view bytes) { RelayToClient(bytes); }});
  return host_;
}

void TelnetProxy::EndJob() {
  if (!jobRunning_) return;
  jobRunning_ = false;
  if (host_) host_->SetWatcher({});
  TellClient(kJobFinishedText);
}

}  // namespace nvq
