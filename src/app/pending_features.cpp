// The commands whose features are still to come: each does nothing when chosen. A feature
// replaces its function here with the call into its own folder.
#include "app/universe_app.h"

namespace nvq {

// The online session window with the job onlineMode, run modally.
void TUniverseApp::RunOnline(int onlineMode) {
  static_cast<void>(onlineMode);
}

}  // namespace nvq
