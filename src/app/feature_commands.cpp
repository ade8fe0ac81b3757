// The commands of the analysis features: each hands the application's universe, settings and
// services to the feature's own command.
#include "app/universe_app.h"
#include "trade/trade_commands.h"

namespace nvq {

void TUniverseApp::PairedPorts() {
  RunPairedPortsCommand(*this, Store(), options_, Config(), services_.runner);
}

void TUniverseApp::NextPort() {
  RunNextPortCommand(*this, Store());
}

}  // namespace nvq
