#include "app/nvq_program.h"

#include <clocale>
#include <iostream>
#include <random>

#include "app/startup.h"
#include "app/universe_app.h"
#include "platform/clock.h"
#include "platform/environment.h"
#include "platform/file_system.h"
#include "platform/memory_info.h"
#include "platform/process_runner.h"
#include "settings/program_config.h"
#include "settings/program_dir.h"
#include "ui/ncurses_terminal.h"
#include "universe/ems_page_service.h"
#include "universe/sector_store.h"

namespace nvq {
namespace {
constexpr const char* kNoAdapter = "EGA/VGA only!";
constexpr const char* kNotEnoughPages = "Not enough EMS available!";

int Refuse(const std::string& line) {
  std::cout << line << std::endl;
  return 0;
}
}  // namespace

int RunNvq(const std::vector<std::string>& arguments, const char* argv0) {
  Environment& env = RealEnvironment();
  EmsPageService ems = EmsPageService::FromEnvironment(env);
  if (std::optional<std::string> refusal = StartupRefusal(TerminalFactsFromProcess(env), ems)) {
    return Refuse(*refusal);
  }
  Clock& clock = RealClock();
  std::mt19937 random(
      static_cast<std::mt19937::result_type>(clock.WallNow().time_since_epoch().count()));

  FileSystem& fs = RealFileSystem();
  SectorStore store(ems);
  store.StartSector = StartSectorFromArguments(arguments, store.SectorCount());
  const std::string programDir = ResolveProgramDir(ProgramDirInputsFromEnvironment(env, argv0), fs);
  store.CenterSector = store.StartSector;
  const ProgramConfigResult config = LoadProgramConfig(fs, programDir + kProgramConfigFileName);
  if (!config.ok) {
    std::cerr << "nvq: " << config.message << std::endl;
    return 1;
  }

  std::setlocale(LC_ALL, "");
  bool storeReady = true;
  {
    std::unique_ptr<ui::NcursesTerminal> terminal = ui::NcursesTerminal::Open(env.Codeset());
    if (!terminal) return Refuse(kNoAdapter);
    TUniverseApp app(*terminal, AppServices{store, fs, clock, RealMemoryInfo(), RealProcessRunner(),
                                            random, programDir, config.config, env.Codeset()});
    storeReady = app.StoreReady();
    if (storeReady) app.Run();
  }
  store.StoreDone();
  if (!storeReady) return Refuse(kNotEnoughPages);
  return 0;
}

}  // namespace nvq
