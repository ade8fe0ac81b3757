// The commands whose features are still to come: each does nothing when chosen. A feature
// replaces its function here with the call into its own folder.
#include "app/universe_app.h"

namespace nvq {

// Log-file evaluation: AskFileName on LogDirectory + "*.log", then the evaluation.
void TUniverseApp::EvaluateLog() {}
// CIM report evaluation, chosen in the same way.
void TUniverseApp::EvaluateCim() {}
// The General Info dialog, run modally.
void TUniverseApp::GeneralInfo() {}
// A new sector list window inserted into the desktop, each time.
void TUniverseApp::DumpSectors() {}
void TUniverseApp::DumpPorts() {}
void TUniverseApp::DumpAreas() {}
// The Display Sector dialog, run modally.
void TUniverseApp::DisplaySector() {}
// The known-tunnels window, inserted into the desktop.
void TUniverseApp::Tunnels() {}
// The regional map window, run modally.
void TUniverseApp::Map() {}
// The online session window with the job onlineMode, run modally.
void TUniverseApp::RunOnline(int onlineMode) {
  static_cast<void>(onlineMode);
}

}  // namespace nvq
