#pragma once

#include "platform/process_runner.h"
#include "settings/options.h"
#include "settings/program_config.h"
#include "ui/application.h"
#include "universe/sector_store.h"

namespace nvq {

// "~P~aired Ports...": the "List paired Ports" dialog; after OK the start sector and the least
// amount are kept, the search runs with its progress and status boxes, and the list window
// shows the pairs until the user closes it. "~P~rint" in it runs config's print command through
// runner. Cancel changes nothing.
void RunPairedPortsCommand(ui::Application& app, SectorStore& store, Options& options,
                           const ProgramConfig& config, ProcessRunner& runner);

// "~N~ext Port...": the "Find next port" dialog; after OK (or a commodity button) the start
// sector is kept and the nearest port of the chosen classes is reported in a message box, or
// nothing when no class was chosen. Cancel changes nothing.
void RunNextPortCommand(ui::Application& app, SectorStore& store);

}  // namespace nvq
