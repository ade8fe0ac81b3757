#pragma once

#include <string>
#include <string_view>

#include "platform/file_system.h"
#include "ui/application.h"
#include "universe/sector_store.h"

namespace nvq {

// The command Map (cmMap, 142): the window "Regional Map" around store.CenterSector, run
// modally on the desktop until the user closes it. Pictures saved with S go to programDir
// through fs. The map's dots are braille when codeset (the locale's character set) is "UTF-8"
// and blocks otherwise.
void RunMapCommand(ui::Application& app, SectorStore& store, const std::string& programDir,
                   std::string_view codeset, FileSystem& fs = RealFileSystem());

}  // namespace nvq
