/*
 * Runs the program from its arguments to its exit code. Questions answered by plain text come
 * first, then the checks that can refuse a start, then the directory and configuration, and last
 * the terminal with the application in it. Each stage returns early on failure, while ordinary
 * output is still readable. What the application has to report is copied into locals, so that it
 * can be printed once the application and the terminal are gone.
 */
#include "app/nvq_program.h"

#include <clocale>
#include <iostream>
#include <random>

#include "app/startup.h"
#include "app/universe_app.h"
#include "online/cim_setting.h"
#include "platform/clock.h"
#include "platform/environment.h"
#include "platform/file_system.h"
#include "platform/memory_info.h"
#include "platform/process_runner.h"
#include "platform/termination_signals.h"
#include "settings/program_config.h"
#include "settings/program_dir.h"
#include "settings/version.h"
#include "ui/ncurses_terminal.h"
#include "universe/ems_page_service.h"
#include "universe/sector_store.h"

namespace nvq {
namespace {
constexpr const char* kNoAdapter = "EGA/VGA only!";
constexpr const char* kNotEnoughPages = "Not enough EMS available!";

// A refusal keeps its line but ends with status 1: a script or a launcher must not take a program
// that never ran for one that did.
constexpr int kRefusedStatus = 1;

// The short line goes to standard output and the detail to standard error, so a script can capture
// either one; the status is handed back for the caller to return.
int Refuse(const std::string& line, const std::string& found) {
  std::cout << line << std::endl;
  std::cerr << found << std::endl;
  return kRefusedStatus;
}

// Compares whole arguments: "--version=1" does not count as "--version".
bool Has(const std::vector<std::string>& arguments, std::string_view flag) {
  for (const std::string& argument : arguments) {
    if (argument == flag) return true;
  }
  return false;
}
}  // namespace

int RunNvq(const std::vector<std::string>& arguments) {
  Environment& env = RealEnvironment();
  // Answered before the terminal and page checks, so help works where the program itself could not
  // start. It also wins when --version is given as well.
  if (Has(arguments, "--help") || Has(arguments, "-h")) {
    std::cout << HelpText(ProgramDirPath(ProgramDirInputsFromEnvironment(env)));
    return 0;
  }
  if (Has(arguments, "--version")) {
    std::cout << "nvq " << kNvqVersion << std::endl;
    return 0;
  }
  // Declared before the store, which is built on it, and therefore destroyed after it.
  EmsPageService ems = EmsPageService::FromEnvironment(env);
  if (std::optional<Refusal> refusal = StartupRefusal(TerminalFactsFromProcess(env), ems)) {
    return Refuse(refusal->line, refusal->found);
  }
  Clock& clock = RealClock();
  std::mt19937 random(
      static_cast<std::mt19937::result_type>(clock.WallNow().time_since_epoch().count()));

  FileSystem& fs = RealFileSystem();
  SectorStore store(ems);
  // Needs the store to exist already, because the argument is judged against its sector count.
  store.StartSector = StartSectorFromArguments(arguments, store.SectorCount());
  const ProgramDirInputs dirInputs = ProgramDirInputsFromEnvironment(env);
  const std::optional<std::string> resolvedDir = ResolveProgramDir(dirInputs, fs);
  if (!resolvedDir) {
    std::cerr << "nvq: " << ProgramDirPath(dirInputs)
              << " cannot be created: there is nowhere to keep databases and options" << std::endl;
    return 1;
  }
  const std::string& programDir = *resolvedDir;
  store.CenterSector = store.StartSector;
  // The names are joined without a separator because programDir ends in a slash.
  const ProgramConfigResult config = LoadProgramConfig(fs, programDir + kProgramConfigFileName);
  if (!config.ok()) {
    std::cerr << "nvq: " << config.reason << std::endl;
    return 1;
  }
  // Only checks the sequence and drops the value. The online command works it out again later, and
  // a mistake is better reported here than in the middle of a session.
  if (std::string message;
      !CimSequenceOf(config.config, programDir + kProgramConfigFileName, message)) {
    std::cerr << "nvq: " << message << std::endl;
    return 1;
  }

  // Must precede the terminal: ncurses handles characters by the locale in force when it starts.
  std::setlocale(LC_ALL, "");
  bool storeReady = true;
  // Caught before the terminal starts, so that the terminal library leaves them to us.
  const std::unique_ptr<TerminationSignals> signals = CatchTerminationSignals();
  // These outlive the block below, because the application that fills them is destroyed at its
  // end.
  int endedBySignal = 0;
  std::string recovery;
  std::string recoveryFailure;
  {
    // The application is declared after the terminal it draws on, so it is destroyed first. Both
    // are gone before anything further is printed.
    std::unique_ptr<ui::NcursesTerminal> terminal = ui::NcursesTerminal::Open(env.Codeset());
    if (!terminal)
      return Refuse(kNoAdapter, "nvq: the terminal could not be started (TERM unknown?)");
    AppServices services{store,  fs,         clock,         RealMemoryInfo(), RealProcessRunner(),
                         random, programDir, config.config, env.Codeset()};
    // Set by name, since the members between codeset and signals keep their defaults.
    services.signals = signals.get();
    TUniverseApp app(*terminal, std::move(services));
    storeReady = app.StoreReady();
    if (storeReady) app.Run();
    endedBySignal = app.EndedBySignal();
    recovery = app.RecoveryPath();
    recoveryFailure = app.RecoveryFailure();
  }
  // Comes after the application's end, as the application works on the store until then.
  store.StoreDone();
  if (!storeReady) return Refuse(kNotEnoughPages, "nvq: the sector store's pages were refused");
  if (endedBySignal != 0) {
    std::cerr << "nvq: ended by " << SignalName(endedBySignal);
    if (!recovery.empty()) std::cerr << "; the unsaved changes are in " << recovery;
    if (!recoveryFailure.empty())
      std::cerr << "; the unsaved changes could not be saved: " << recoveryFailure;
    std::cerr << std::endl;
    // A failed recovery returns 1 in place of the signal's own code, so lost changes can be told
    // from an orderly end by signal.
    return recoveryFailure.empty() ? ExitCodeOfSignal(endedBySignal) : 1;
  }
  return 0;
}

}  // namespace nvq
