#pragma once

#include <memory>
#include <random>
#include <string>

#include "app/universe_app.h"
#include "support/headless_checks.h"
#include "support/manual_clock.h"
#include "support/spy_file_system.h"
#include "support/temp_dir.h"
#include "ui/headless_terminal.h"
#include "universe/ems_page_service.h"
#include "universe/sector_store.h"

namespace nvq::test {

class FakeMemory final : public MemoryInfo {
 public:
  std::uint64_t FreeBytes() override { return bytes; }
  std::uint64_t bytes = 123456;
};

// NVQ on an 80 x 25 headless screen, with its program directory in a fresh temporary directory.
// Queue the script on term, then Start() (the constructor already loads the options) and Run().
struct AppFixture {
  TUniverseApp& Start() {
    AppServices services{
        store,  fs,         clock,           memory,          RealProcessRunner(),
        random, dir.path(), ProgramConfig{}, "ANSI_X3.4-1968"};  // the C locale's codeset
    services.signals = signals;
    app = std::make_unique<TUniverseApp>(term, std::move(services));
    return *app;
  }
  void Run() { app->Run(); }
  std::string Screen() const { return "\n" + term.Dump(); }

  TempDir dir;
  ManualClock clock;
  ui::HeadlessTerminal term;
  EveryCheckRuns everyCheckRuns{term};
  EmsPageService ems{true, SectorTable::kMostPages};
  SectorStore store{ems};
  SpyFileSystem fs;
  FakeMemory memory;
  std::mt19937 random{7};
  TerminationSignals* signals = nullptr;  // none unless a test sends them
  std::unique_ptr<TUniverseApp> app;
};

// Signals that a test raises itself.
class FakeSignals final : public TerminationSignals {
 public:
  int Descriptor() const override { return -1; }
  bool Raised() override { return signal != 0; }
  int Signal() const override { return signal; }
  int signal = 0;
};

}  // namespace nvq::test
