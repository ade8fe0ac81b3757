/*
 * Builds the map window as a local object and runs it modally, so it lives until ExecView returns.
 */
#include "map/map_command.h"

#include "map/map_window.h"

namespace nvq {

void RunMapCommand(ui::Application& app, SectorStore& store, const std::string& programDir,
                   std::string_view codeset, FileSystem& fs) {
  TMapWindow window(store, programDir, fs, CellGlyphsForCodeset(codeset));
  app.ExecView(window);
}

}  // namespace nvq
