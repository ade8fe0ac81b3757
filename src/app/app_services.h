#pragma once

#include <random>
#include <string>

#include "platform/clock.h"
#include "platform/file_system.h"
#include "platform/line_system.h"
#include "platform/listen_system.h"
#include "platform/memory_info.h"
#include "platform/output_file.h"
#include "platform/process_runner.h"
#include "platform/termination_signals.h"
#include "settings/program_config.h"
#include "universe/sector_store.h"

namespace nvq {

// What the application gets from start-up: the universe, the system interfaces and the
// directory it keeps its files in. All of them outlive the application.
struct AppServices {
  SectorStore& store;
  FileSystem& fs;
  Clock& clock;
  MemoryInfo& memory;
  ProcessRunner& runner;   // for the print command
  std::mt19937& random;    // seeded from the clock at start-up
  std::string programDir;  // with a trailing slash
  ProgramConfig config;    // from nvq.toml in programDir
  std::string codeset;     // the locale's character set, "UTF-8" for braille map dots
  OutputFiles& output = RealOutputFiles();          // the online session log, spool, deadends.txt
  LineSystem& lineSystem = RealLineSystem();        // behind the lines to the game
  ListenSystem& listenSystem = RealListenSystem();  // the proxy's listener
  // SIGINT, SIGTERM and SIGHUP; none in tests that do not send them.
  TerminationSignals* signals = nullptr;
};

}  // namespace nvq
