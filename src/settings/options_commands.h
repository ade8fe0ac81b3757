#pragma once

#include <string>

#include "platform/file_system.h"
#include "settings/options.h"
#include "ui/application.h"

namespace nvq {

// How long the options boxes stay up, so that the user sees what happened.
inline constexpr std::chrono::milliseconds kOptionsBoxPause{500};

// Reads ProgramDir + "nvqplans.cfg" into both records, with a status box and the pause. A
// missing file changes nothing silently; a file too short to be one is reported and changes
// nothing either.
void LoadOptions(ui::Application& app, FileSystem& fs, const std::string& programDir,
                 Options& options, ModemOptions& modem);
// Writes both records to the options file, with a status box and the pause; a file that cannot
// be written is reported, the old one is then left as it was.
void SaveOptions(ui::Application& app, FileSystem& fs, const std::string& programDir,
                 const Options& options, const ModemOptions& modem);

}  // namespace nvq
