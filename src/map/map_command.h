#pragma once

#include <string>

#include "platform/file_system.h"
#include "ui/application.h"
#include "universe/sector_store.h"

namespace nvq {

// The command Map (cmMap, 142): the window "Regional Map" around store.CenterSector, run
// modally on the desktop until the user closes it. Pictures saved with S go to programDir
// through fs. The map's dots are braille in a UTF-8 locale and blocks otherwise, so the locale
// must have been set (setlocale) before.
void RunMapCommand(ui::Application& app, SectorStore& store, const std::string& programDir,
                   FileSystem& fs = RealFileSystem());

}  // namespace nvq
