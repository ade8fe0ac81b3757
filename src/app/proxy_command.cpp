#include <memory>
#include <string>

#include "app/database_commands.h"
#include "app/universe_app.h"
#include "online/configured_line_opener.h"
#include "universe/database_file.h"

namespace nvq {

void TUniverseApp::PumpProxy() {
  if (!proxyTried_) {
    proxyTried_ = true;
    const std::string& listen = Config().proxy.listen;
    if (listen.empty()) return;
    const std::optional<ListenAddress> address = ParseListenAddress(listen);
    std::string error = "not HOST:PORT with a numeric host: " + listen;
    if (address) {
      if (lineOpener_ == nullptr) {
        lineOpener_ =
            std::make_unique<ConfiguredLineOpener>(services_.lineSystem, Config().lines.com);
      }
      proxy_ = std::make_unique<TelnetProxy>(
          services_.lineSystem, services_.listenSystem, *address,
          [this] { return lineOpener_->Open(LineSettingsOf(modem_)); },
          ProxyStorage{Files(), services_.output, ProgramDir(), Store()});
      if (!proxy_->Listen(error)) {
        error = "cannot listen on " + listen + ": " + error;
        proxy_.reset();
      }
    }
    if (!proxy_) proxyStatus_ = "Proxy: " + error;
  }
  if (proxy_) {
    if (!proxyFingerprint_) proxyFingerprint_ = UniverseFingerprint(Store());
    proxy_->Pump();
    NoteCapturedChanges();
    proxyWatches_.clear();
    for (const WatchedDescriptor& watched : proxy_->Watched()) {
      // A descriptor the proxy does not read now (the host while the live capture catches up)
      // would only wake the loop again and again.
      if (watched.fd < 0 || (!watched.forRead && !watched.forWrite)) continue;
      proxyWatches_.push_back(WatchDescriptor(watched.fd, watched.forWrite));
    }
  }
  const std::string status = proxy_ ? proxy_->Status() : proxyStatus_;
  if (status == shownProxyStatus_) return;
  shownProxyStatus_ = status;
  const ui::Rect screen = Extent();
  SetStatusLine(InitStatusLine({screen.x1, screen.y2 - 1, screen.x2, screen.y2}, status));
  // Open windows show what the live capture stored when they are drawn next.
  MarkDirty();
}

void TUniverseApp::NoteCapturedChanges() {
  constexpr std::chrono::seconds kCheckInterval{1};
  if (proxy_->HostBytesCaptured() == proxyBytesChecked_) return;
  // While the host talks, at most once a second; at once when the client has gone.
  const auto now = services_.clock.Now();
  if (proxy_->ClientConnected() && now - proxyCheckedAt_ < kCheckInterval) return;
  proxyCheckedAt_ = now;
  proxyBytesChecked_ = proxy_->HostBytesCaptured();
  const std::size_t fingerprint = UniverseFingerprint(Store());
  if (fingerprint != *proxyFingerprint_) {
    SetUnsavedChanges(!CommitChanges(Databases()));
    MarkDirty();  // open windows show the new knowledge
  }
  proxyFingerprint_ = fingerprint;
}

}  // namespace nvq
