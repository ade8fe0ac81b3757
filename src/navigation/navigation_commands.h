#pragma once

#include "navigation/tunnel_table.h"
#include "navigation/tunnel_window.h"
#include "settings/options.h"
#include "ui/application.h"
#include "universe/sector_store.h"

namespace nvq {

// Display sector: runs the dialog modally until the user closes it, then destroys it.
void RunDisplaySectorCommand(ui::Application& app, SectorStore& store);

// Tunnels: searches with the tunnel options of the settings ("Known tunnels only", the least
// tunnel depth), showing a progress box through the application's feedback, and opens a further
// non-modal window over table. The desktop owns the window; the pointer is valid until the user
// closes it. Store and table must outlive every such window.
TTunnelWindow* RunTunnelsCommand(ui::Application& app, SectorStore& store, TunnelTable& table,
                                 const Options& options);

}  // namespace nvq
