#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "online/cli_process.h"
#include "online/telnet_line.h"
#include "platform/line_system.h"
#include "platform/listen_system.h"
#include "sim_host.h"
#include "support/cli_run.h"
#include "support/temp_dir.h"

namespace nvq {
namespace {

using test::CliProcess;
using test::TempDir;

constexpr int kMaxRounds = 4000;

// One player logs in through nvq-cli proxy, looks around and leaves; the database is saved when
// they leave, SIGTERM ends the program with exit code 0 after another save, and the database
// is what the log evaluation makes of the session log.
TEST(ProxyCli, SavesWhenTheClientLeavesAndEndsCleanlyOnSigterm) {
  HostOptions options;
  options.login = true;
  test::SimHost host(GenerateWorld(3, 1000), options, ServerOptions{});
  TempDir dir;
  const std::string db = dir.File("u.dtb");
  CliProcess proxy({NVQ_CLI_PATH, "proxy", db, "--listen", "127.0.0.1:0", "--line", host.Address(),
                    "--log-dir", dir.File(""), "--sectors", "1000", "--ports", "1000"});
  const std::string waiting = proxy.ReadLine();
  ASSERT_TRUE(waiting.starts_with("Proxy: waiting on 127.0.0.1:")) << waiting;
  const int port = std::stoi(waiting.substr(waiting.rfind(':') + 1));
  EXPECT_EQ(RealFileSystem().TryLock(db).status, LockStatus::kBusy)
      << "no other program may write the database while the proxy runs";

  TelnetLine client(RealLineSystem(), "proxy", "127.0.0.1", port);
  std::string seen;
  std::size_t mark = 0;
  auto answer = [&](const std::string& text, const std::string& keys) {
    for (int round = 0; round < kMaxRounds; ++round) {
      client.Pump(seen, 1 << 16);
      if (seen.find(text, mark) != std::string::npos) {
        mark = seen.size();
        client.Send(keys);
        client.Pump(seen, 0);
        return true;
      }
      RealListenSystem().WaitAny({{client.Descriptor(), client.WantsWrite()}},
                                 std::chrono::milliseconds(5));
    }
    return false;
  };
  ASSERT_TRUE(answer("Enter your name: ", "Pilot\r\n"));
  ASSERT_TRUE(answer("Password: ", "secret\r\n"));
  ASSERT_TRUE(answer("(?=Help)? : ", "d"));
  ASSERT_TRUE(answer("Warps to Sector(s) :", ""));
  EXPECT_EQ(proxy.ReadLine(), "Proxy: client connected to " + host.Address().substr(9));
  client.Close();
  EXPECT_EQ(proxy.ReadLine(), waiting);
  // The save after the client left comes before the next thing the program waits for.
  for (int round = 0; round < kMaxRounds && !std::filesystem::exists(db); ++round) {
    RealListenSystem().WaitAny({}, std::chrono::milliseconds(5));
  }
  ASSERT_TRUE(std::filesystem::exists(db));
  {
    // The save replaced the file; by the time the next client is announced the new one is locked.
    TelnetLine again(RealLineSystem(), "proxy", "127.0.0.1", port);
    std::string ignored;
    for (int round = 0; round < kMaxRounds && again.State() == LineState::kConnecting; ++round) {
      again.Pump(ignored, 0);
      RealListenSystem().WaitAny({{again.Descriptor(), true}}, std::chrono::milliseconds(5));
    }
    EXPECT_EQ(proxy.ReadLine(), "Proxy: client connected to " + host.Address().substr(9));
    EXPECT_EQ(RealFileSystem().TryLock(db).status, LockStatus::kBusy)
        << "the proxy locks the file its save put in place";
    again.Close();
    EXPECT_EQ(proxy.ReadLine(), waiting);
  }

  ::kill(proxy.Pid(), SIGTERM);
  const int status = proxy.End();
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  const std::string log = dir.File("NVQL0000.LOG");
  ASSERT_TRUE(std::filesystem::exists(log));
  const test::CliRun run = test::Cli({"evaluate-log", dir.File("file.dtb"), log, "--strip-ansi",
                                      "--sectors", "1000", "--ports", "1000"});
  ASSERT_EQ(run.code, 0) << run.err;
  EXPECT_EQ(test::ReadFileBytes(db), test::ReadFileBytes(dir.File("file.dtb")));
}

TEST(ProxyCli, RefusesAnAddressItCannotUse) {
  const test::CliRun badListen = test::Cli(
      {"proxy", "u.dtb", "--listen", "localhost:2300", "--line", "telnet://127.0.0.1:2323"});
  EXPECT_EQ(badListen.code, 1);
  EXPECT_EQ(badListen.err, "nvq-cli: localhost:2300: not a numeric address\n");
  const test::CliRun badLine =
      test::Cli({"proxy", "u.dtb", "--listen", "127.0.0.1:0", "--line", "/dev/ttyS0"});
  EXPECT_EQ(badLine.code, 1);
  EXPECT_EQ(badLine.err, "nvq-cli: --line: not a telnet:// or tcp:// address: /dev/ttyS0\n");
}

}  // namespace
}  // namespace nvq
