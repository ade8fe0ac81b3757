#include <memory>
#include <string>

#include "app/universe_app.h"
#include "online/cim_sequence.h"
#include "online/cim_setting.h"
#include "online/configured_line_opener.h"
#include "online/online_dialog_view.h"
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
  OnlineSession session(OnlineSessionServices{Store(), Files(), services_.output, services_.clock,
                                              Random(), ProgramDir(), cimSequence},
                        *comDriver_, LineSettingsOf(modem_), onlineMode, MakeOnlineJob(onlineMode),
                        online_);
  TOnlineDialog dialog(session);
  ExecView(dialog);
}

}  // namespace nvq
