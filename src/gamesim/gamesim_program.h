#pragma once

#include <iosfwd>
#include <string>
#include <vector>

#include "platform/clock.h"
#include "platform/file_system.h"

namespace nvq {

// nvq-gamesim: reads the arguments, builds the world, writes the port it listens on as the
// first line of out and serves until it is ended. Exit code 0, or 1 with a message on err.
int RunGamesim(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err,
               FileSystem& fs, Clock& clock);

}  // namespace nvq
