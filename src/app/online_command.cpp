#include <memory>
#include <string>

#include "app/commands.h"
#include "app/universe_app.h"
#include "online/cim_sequence.h"
#include "online/cim_setting.h"
#include "online/complete_mapping_job.h"
#include "online/configured_line_opener.h"
#include "online/online_dialog.h"
#include "online/online_session.h"

namespace nvq {

// The online session window with the job onlineMode, run modally. The session opens the line
// with the Modem options and closes it when the window closes.
void TUniverseApp::RunOnline(int onlineMode) {
  if (comDriver_ == nullptr) {
    lineOpener_ = std::make_unique<ConfiguredLineOpener>(services_.lineSystem, Config().lines.com);
    comDriver_ = std::make_unique<ComDriver>(*lineOpener_);
  }
  // Start-up has refused a malformed sequence already.
  std::string message;
  const std::string cimSequence =
      CimSequenceOf(Config(), ProgramDir() + kProgramConfigFileName, message)
          .value_or(std::string(kDefaultCimSequence));
  // With a player's client on the proxy, the job runs on the proxy's connection to the host.
  std::optional<LineSettings> settings = LineSettingsOf(modem_);
  if (proxy_ != nullptr) {
    if (std::unique_ptr<GameLine> lent = proxy_->LendHostLine()) {
      comDriver_->ComAttach(std::move(lent));
      settings.reset();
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
  OnlineSession session(OnlineSessionServices{Store(), Files(), services_.output, services_.clock,
                                              Random(), ProgramDir(), cimSequence},
                        *comDriver_, settings, onlineMode, std::move(job), online_);
  TOnlineDialog dialog(session);
  ExecView(dialog);
}

}  // namespace nvq
