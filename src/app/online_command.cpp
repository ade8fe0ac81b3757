#include <chrono>
#include <memory>
#include <string>

#include "app/commands.h"
#include "app/database_commands.h"
#include "app/universe_app.h"
#include "online/cim_sequence.h"
#include "online/cim_setting.h"
#include "online/complete_mapping_job.h"
#include "online/configured_line_opener.h"
#include "online/online_dialog.h"
#include "online/online_session.h"
#include "ui/message_box.h"
#include "universe/database_file.h"

namespace nvq {

// The online session window with the job onlineMode, run modally. The session opens the line
// with the Modem options unless the game is still connected; closing the window leaves the
// game connected where the job left it, for the next job.
void TUniverseApp::RunOnline(int onlineMode) {
  if (comDriver_ == nullptr) {
    lineOpener_ = std::make_unique<ConfiguredLineOpener>(services_.lineSystem, Config().lines.com);
    comDriver_ = std::make_unique<ComDriver>(*lineOpener_);
    // Disconnect, Exit and a new line read what the host still sends into the log first.
    comDriver_->DrainBeforeClose(
        [this](int fd, std::chrono::milliseconds timeout) {
          services_.listenSystem.WaitAny({{fd, false}}, timeout);
        },
        services_.clock);
  }
  // Start-up has refused a malformed sequence already.
  std::string message;
  const std::string cimSequence =
      CimSequenceOf(Config(), ProgramDir() + kProgramConfigFileName, message)
          .value_or(std::string(kDefaultCimSequence));
  // With a player's client on the proxy, the job runs on the proxy's connection to the host.
  std::optional<LineSettings> settings = LineSettingsOf(modem_);
  bool borrowed = false;
  if (proxy_ != nullptr) {
    if (std::shared_ptr<GameConnection> host = proxy_->LendHost()) {
      comDriver_->ComAttach(std::move(host));
      settings.reset();
      borrowed = true;
    }
  }
  std::unique_ptr<OnlineJob> job = MakeOnlineJob(onlineMode);
  if (onlineMode == kOnlineZeroTurnComplete) {
    // The plan is kept beside the database; a universe not saved yet keeps none.
    CompleteMappingSettings complete;
    if (Config().online.pipeline > 0) complete.pipeline = Config().online.pipeline;
    if (!Store().DatabaseFile.empty()) complete.statePath = MappingStatePath(Store().DatabaseFile);
    job = std::make_unique<CompleteMappingJob>(std::move(complete));
  }
  {
    OnlineSession session(OnlineSessionServices{Store(), Files(), services_.output, services_.clock,
                                                Random(), ProgramDir(), cimSequence},
                          *comDriver_, settings, onlineMode, std::move(job));
    TOnlineDialog dialog(session);
    // The unsaved mark appears as soon as the job has learned something, not only at the end;
    // an .nvqdb takes what it learned in a small commit at most once a second.
    dialog.SetProgressCheck([this, saved = UniverseFingerprint(Store()),
                             committedAt = services_.clock.Now()]() mutable {
      const std::size_t now = UniverseFingerprint(Store());
      if (now == saved) return;
      if (services_.clock.Now() - committedAt >= std::chrono::seconds(1)) {
        committedAt = services_.clock.Now();
        if (CommitChanges(Databases())) {
          saved = now;
          SetUnsavedChanges(false);
          return;
        }
      }
      if (!UnsavedChanges()) SetUnsavedChanges(true);
    });
    ExecView(dialog);
  }
  if (borrowed) {
    // The connection is the proxy's: the player has the keys again.
    proxy_->EndJob();
    comDriver_->Release();
  }
}

bool TUniverseApp::GameConnected() const {
  const bool direct = comDriver_ != nullptr && comDriver_->Connection() != nullptr &&
                      comDriver_->Connection()->Live();
  return direct || (proxy_ != nullptr && proxy_->ClientConnected());
}

void TUniverseApp::Disconnect() {
  if (!GameConnected()) {
    ui::MessageBox(*this, std::string(kNotConnectedText), ui::kMessageInformation | ui::kButtonOK);
    return;
  }
  if (comDriver_ != nullptr) comDriver_->ComClose();
  if (proxy_ != nullptr) proxy_->Disconnect();
}

}  // namespace nvq
