#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "app/commands.h"
#include "support/app_fixture.h"

namespace nvq {
namespace {

// The Online menu runs the session window on the line the Modem options' COM port stands for;
// a line that cannot be opened ends the job at once and says why, and the session log is there.
TEST(OnlineCommand, TheMenuRunsTheSessionWindowOnTheConfiguredLine) {
  test::AppFixture f;
  ProgramConfig config;
  config.lines.com[0] = f.dir.File("no-such-device");
  f.app = std::make_unique<TUniverseApp>(
      f.term, AppServices{f.store, f.fs, f.clock, f.memory, RealProcessRunner(), f.random,
                          f.dir.path(), config, "ANSI_X3.4-1968"});
  f.term.Keys({"Alt+O"}).Type("u");  // "~U~pdate via CIM"
  f.term.Idle(3);
  f.term.Then([&] {
    EXPECT_TRUE(f.term.Contains("Online Activity")) << f.Screen();
    // The status is wider than its field: its beginning is shown.
    const std::string status = "Cannot open COM 1 (" + f.dir.File("no-such-device");
    EXPECT_TRUE(f.term.Contains(status.substr(0, 47))) << f.Screen();
    EXPECT_TRUE(std::filesystem::exists(f.dir.File("NVQL0000.LOG")));
  });
  f.term.Key(ui::kKeyEsc);
  f.term.Then([&] { EXPECT_FALSE(f.term.Contains("Online Activity")) << f.Screen(); });
  f.Run();
}

}  // namespace
}  // namespace nvq
