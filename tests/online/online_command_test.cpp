#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "app/commands.h"
#include "loopback_server.h"
#include "support/app_fixture.h"
#include "support/temp_dir.h"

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

// With the Online window closed the game stays connected; what the host sends then, up to
// Disconnect or Exit, is in the log of the session that used the connection last.
TEST(OnlineCommand, DisconnectAndExitLogWhatTheHostSentLast) {
  for (const bool exit : {false, true}) {
    test::LoopbackServer host;
    test::AppFixture f;
    ProgramConfig config;
    config.lines.com[0] = "tcp://127.0.0.1:" + std::to_string(host.port());
    f.app = std::make_unique<TUniverseApp>(
        f.term, AppServices{f.store, f.fs, f.clock, f.memory, RealProcessRunner(), f.random,
                            f.dir.path(), config, "ANSI_X3.4-1968"});
    f.term.Keys({"Alt+O"}).Type("u");
    f.term.Idle(5);
    f.term.Then([&] {
      ASSERT_TRUE(host.Accept());
      host.Write("Command [TL=00:00:00]:[1] (?=Help)? ");
    });
    f.term.Idle(20);
    f.term.Key(ui::kKeyEsc);
    f.term.Then([&] {
      EXPECT_FALSE(f.term.Contains("Online Activity")) << f.Screen();
      host.Write("\r\nthe host's last words\r\n");
    });
    if (exit) {
      f.term.Keys({"Alt+X"});
    } else {
      f.term.Keys({"Alt+O"}).Type("d");  // "~D~isconnect"
      f.term.Then([&] { EXPECT_FALSE(f.term.Contains(std::string(kNotConnectedText))); });
    }
    f.Run();
    f.app.reset();
    const std::string log = test::ReadFileBytes(f.dir.File("NVQL0000.LOG"));
    EXPECT_TRUE(log.starts_with("Command [TL=00:00:00]:[1] (?=Help)? ")) << log;
    EXPECT_TRUE(log.ends_with("\r\nthe host's last words\r\n")) << (exit ? "Exit " : "") << log;
    EXPECT_FALSE(std::filesystem::exists(f.dir.File("NVQL0001.LOG")));
  }
}

}  // namespace
}  // namespace nvq
