#include "map/map_command.h"

#include <langinfo.h>

#include "map/map_window.h"

namespace nvq {

void RunMapCommand(ui::Application& app, SectorStore& store, const std::string& programDir,
                   FileSystem& fs) {
  TMapWindow window(store, programDir, fs, CellGlyphsForCodeset(nl_langinfo(CODESET)));
  app.ExecView(window);
}

}  // namespace nvq
