#include <sys/resource.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <thread>

#include "online/cli_process.h"
#include "online/telnet_line.h"
#include "online/telnet_proxy.h"
#include "platform/file_system.h"
#include "platform/line_system.h"
#include "platform/listen_system.h"
#include "sim_host.h"
#include "support/cli_run.h"
#include "support/failing_save_calls.h"
#include "support/temp_dir.h"
#include "universe/database_file.h"

namespace nvq {
namespace {

using test::CliProcess;
using test::TempDir;

// Bounds the polling loops: 4000 rounds of at most 5 ms waiting are about 20 seconds before a test
// gives up.
constexpr int kMaxRounds = 4000;

// A free port of 127.0.0.1 for a proxy to listen on.
int FreePort() {
  const SysResult listening = RealListenSystem().Listen("127.0.0.1", 0);
  const int port = RealListenSystem().BoundPort(static_cast<int>(listening.value));
  RealLineSystem().CloseDescriptor(static_cast<int>(listening.value));
  return port;
}

// The player's telnet client: waits (bounded) for a text and answers it.
struct Player {
  explicit Player(int port) : client(RealLineSystem(), "proxy", "127.0.0.1", port) {}
  bool Answer(const std::string& text, const std::string& keys) {
    for (int round = 0; round < kMaxRounds; ++round) {
      client.Pump(seen, 1 << 16);
      if (seen.find(text, mark) != std::string::npos) {
        mark = seen.find(text, mark) + text.size();
        client.Send(keys);
        client.Pump(seen, 0);
        return true;
      }
      if (client.State() == LineState::kClosed || client.State() == LineState::kFailed) break;
      RealListenSystem().WaitAny({{client.Descriptor(), client.WantsWrite()}},
                                 std::chrono::milliseconds(5));
    }
    return false;
  }
  TelnetLine client;
  std::string seen;
  std::size_t mark = 0;
};

// One player logs in through nvq-cli proxy, looks around and leaves; the database is saved when
// they leave, SIGTERM ends the program with exit code 143 after another save, and the database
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

  Player player(port);
  ASSERT_TRUE(player.Answer("Enter your name: ", "Pilot\r\n"));
  ASSERT_TRUE(player.Answer("Password: ", "secret\r\n"));
  ASSERT_TRUE(player.Answer("(?=Help)? : ", "d"));
  ASSERT_TRUE(player.Answer("Warps to Sector(s) :", ""));
  EXPECT_EQ(proxy.ReadLine(), "Proxy: client connected to " + host.Address().substr(9));
  player.client.Close();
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
  EXPECT_EQ(WEXITSTATUS(status), 143);
  const std::string log = dir.File("NVQL0000.LOG");
  ASSERT_TRUE(std::filesystem::exists(log));
  const test::CliRun run = test::Cli({"evaluate-log", dir.File("file.dtb"), log, "--strip-ansi",
                                      "--sectors", "1000", "--ports", "1000"});
  ASSERT_EQ(run.code, 0) << run.err;
  EXPECT_EQ(test::ReadFileBytes(db), test::ReadFileBytes(dir.File("file.dtb")));
}

// With an .nvqdb, what the capture learns is committed while the player is still playing, into
// the same file under the proxy's lock; the end saves the rest.
TEST(ProxyCli, CommitsToAnNvqdbWhileThePlayerPlays) {
  HostOptions options;
  options.login = true;
  test::SimHost host(GenerateWorld(3, 1000), options, ServerOptions{});
  TempDir dir;
  const std::string db = dir.File("u.nvqdb");
  // An existing file: every save is a commit into it, and the proxy's lock never lapses.
  ASSERT_EQ(test::Cli({"new", db, "--sectors", "1000", "--ports", "1000"}).code, 0);
  CliProcess proxy({NVQ_CLI_PATH, "proxy", db, "--listen", "127.0.0.1:0", "--line", host.Address(),
                    "--log-dir", dir.File("")});
  const std::string waiting = proxy.ReadLine();
  ASSERT_TRUE(waiting.starts_with("Proxy: waiting on 127.0.0.1:")) << waiting;
  const int port = std::stoi(waiting.substr(waiting.rfind(':') + 1));

  Player player(port);
  ASSERT_TRUE(player.Answer("Enter your name: ", "Pilot\r\n"));
  ASSERT_TRUE(player.Answer("Password: ", "secret\r\n"));
  ASSERT_TRUE(player.Answer("(?=Help)? : ", "d"));
  ASSERT_TRUE(player.Answer("Warps to Sector(s) :", ""));

  // Within a few seconds, the client still connected, the file holds the sector displayed.
  auto explored = [&] {
    const DatabaseImageResult read = ReadDatabaseImage(RealFileSystem(), db);
    if (!read.ok()) return false;
    for (const SectorRecord& rec : read.image.sectors) {
      if (rec.Explored != 0) return true;
    }
    return false;
  };
  bool committed = false;
  for (int round = 0; round < 600 && !committed; ++round) {
    player.client.Pump(player.seen, 1 << 16);
    committed = explored();
    if (!committed) RealListenSystem().WaitAny({}, std::chrono::milliseconds(10));
  }
  EXPECT_TRUE(committed) << "nothing was committed while the player played";
  EXPECT_EQ(RealFileSystem().TryLock(db).status, LockStatus::kBusy)
      << "a commit keeps the file and its lock";

  player.client.Close();
  ::kill(proxy.Pid(), SIGTERM);
  const int status = proxy.End();
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 143);
  const test::CliRun run =
      test::Cli({"evaluate-log", dir.File("file.nvqdb"), dir.File("NVQL0000.LOG"), "--strip-ansi",
                 "--sectors", "1000", "--ports", "1000"});
  ASSERT_EQ(run.code, 0) << run.err;
  EXPECT_TRUE(SameUniverse(ReadDatabaseImage(RealFileSystem(), db).image,
                           ReadDatabaseImage(RealFileSystem(), dir.File("file.nvqdb")).image));
}

// A disk that is full when the proxy saves keeps the player playing: they are told once, the
// status says so, the save is tried again and succeeds once there is room, and the end by
// signal saves the rest.
TEST(ProxyCli, AFailedSaveKeepsThePlayerConnectedAndIsRetried) {
  HostOptions options;
  options.login = true;
  test::SimHost host(GenerateWorld(3, 1000), options, ServerOptions{});
  TempDir dir;
  const std::string db = dir.File("u.dtb");
  test::FailingSaveCalls calls;
  calls.diskFullNow = true;
  const std::unique_ptr<FileSystem> fs = MakePosixFileSystem(calls);
  const int port = FreePort();
  std::ostringstream out;
  std::ostringstream err;
  int code = -1;
  std::thread proxy([&] {
    code = RunCli(
        {"proxy", db, "--listen", "127.0.0.1:" + std::to_string(port), "--line", host.Address(),
         "--log-dir", dir.path(), "--sectors", "1000", "--ports", "1000", "--save-every", "0.1"},
        out, err, *fs);
  });
  std::unique_ptr<Player> player;
  for (int round = 0; round < kMaxRounds && !player; ++round) {
    auto attempt = std::make_unique<Player>(port);
    if (attempt->Answer("Enter your name: ", "Pilot\r\n")) player = std::move(attempt);
  }
  ASSERT_NE(player, nullptr);
  ASSERT_TRUE(player->Answer("Password: ", "secret\r\n"));
  ASSERT_TRUE(player->Answer("(?=Help)? : ", "d"));
  ASSERT_TRUE(player->Answer("[NVQ] could not save DB: No space left on device; retrying\r\n", ""));
  EXPECT_FALSE(std::filesystem::exists(db));
  calls.diskFullNow = false;
  ASSERT_TRUE(player->Answer("[NVQ] DB saved again\r\n", "d"));
  ASSERT_TRUE(player->Answer("Warps to Sector(s) :", "")) << "the player still plays";
  EXPECT_TRUE(std::filesystem::exists(db));
  ::kill(::getpid(), SIGTERM);  // caught by the proxy while it runs
  proxy.join();
  EXPECT_EQ(code, 143) << err.str();
  EXPECT_NE(out.str().find("; could not save DB: No space left on device; retrying\n"),
            std::string::npos)
      << out.str();
  player.reset();
  const test::CliRun run =
      test::Cli({"evaluate-log", dir.File("file.dtb"), dir.File("NVQL0000.LOG"), "--strip-ansi",
                 "--sectors", "1000", "--ports", "1000"});
  ASSERT_EQ(run.code, 0) << run.err;
  EXPECT_EQ(test::ReadFileBytes(db), test::ReadFileBytes(dir.File("file.dtb")));
}

// With every descriptor in use, a connection that waits on the listener is still answered in
// words (and the next one too), and the player already connected plays on.
TEST(ProxyCli, OutOfDescriptorsAWaitingClientHearsTheBusyLine) {
  HostOptions options;
  options.login = true;
  test::SimHost host(GenerateWorld(3, 1000), options, ServerOptions{});
  TempDir dir;
  CliProcess proxy({NVQ_CLI_PATH, "proxy", dir.File("u.dtb"), "--listen", "127.0.0.1:0", "--line",
                    host.Address(), "--log-dir", dir.File(""), "--sectors", "1000", "--ports",
                    "1000"});
  const std::string waiting = proxy.ReadLine();
  ASSERT_TRUE(waiting.starts_with("Proxy: waiting on 127.0.0.1:")) << waiting;
  const int port = std::stoi(waiting.substr(waiting.rfind(':') + 1));
  Player player(port);
  ASSERT_TRUE(player.Answer("Enter your name: ", "Pilot\r\n"));
  // No new descriptor from now on: the limit is the lowest number not in use.
  std::set<int> used;
  for (const auto& entry :
       std::filesystem::directory_iterator("/proc/" + std::to_string(proxy.Pid()) + "/fd")) {
    used.insert(std::stoi(entry.path().filename().string()));
  }
  int lowestFree = 0;
  while (used.count(lowestFree) != 0) ++lowestFree;
  const rlimit limit{static_cast<rlim_t>(lowestFree), static_cast<rlim_t>(lowestFree)};
  ASSERT_EQ(::prlimit(proxy.Pid(), RLIMIT_NOFILE, &limit, nullptr), 0);
  for (int n = 0; n < 2; ++n) {
    SCOPED_TRACE(n);
    Player refused(port);
    ASSERT_TRUE(refused.Answer(TelnetProxy::kBusyText, ""));
  }
  ASSERT_TRUE(player.Answer("Password: ", "secret\r\n"));
  ASSERT_TRUE(player.Answer("(?=Help)? : ", "")) << "the player already connected plays on";
}

TEST(ProxyCli, SaveEveryTakesOnlyASaneNumberOfSeconds) {
  for (const char* seconds : {"0", "0.000001", "0.09", "3601", "1e10", "1e300", "nan", "-1", "x"}) {
    SCOPED_TRACE(seconds);
    const test::CliRun run = test::Cli({"proxy", "u.dtb", "--listen", "127.0.0.1:0", "--line",
                                        "telnet://127.0.0.1:1", "--save-every", seconds});
    EXPECT_EQ(run.code, 1);
    EXPECT_NE(run.err.find("--save-every"), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("not a number of seconds from 0.1 to 3600"), std::string::npos)
        << run.err;
  }
}

TEST(ProxyCli, RefusesAnAddressItCannotUse) {
  // The --line address is well formed here and the --listen address in the second call, so each
  // error can come from one option only.
  const test::CliRun badListen = test::Cli(
      {"proxy", "u.dtb", "--listen", "localhost:2300", "--line", "telnet://127.0.0.1:2323"});
  EXPECT_EQ(badListen.code, 1);
  EXPECT_EQ(badListen.err, "nvq-cli: localhost:2300: not a numeric address\n");
  const test::CliRun badLine =
      test::Cli({"proxy", "u.dtb", "--listen", "127.0.0.1:0", "--line", "/dev/ttyS0"});
  EXPECT_EQ(badLine.code, 1);
  EXPECT_EQ(badLine.err, "nvq-cli: --line: not a telnet:// or tcp:// address: /dev/ttyS0\n");
}

TEST(ProxyCli, RefusesASizeThatTheDatabaseDoesNotHave) {
  TempDir dir;
  const std::string db = dir.File("u.dtb");
  ASSERT_EQ(test::Cli({"new", db, "--sectors", "1000", "--ports", "1000"}).code, 0);
  const std::string before = test::ReadFileBytes(db);
  const test::CliRun run = test::Cli({"proxy", db, "--listen", "127.0.0.1:0", "--line",
                                      "telnet://127.0.0.1:1", "--sectors", "2000"});
  EXPECT_EQ(run.code, 1);
  EXPECT_EQ(run.err, "nvq-cli: --sectors 2000: " + db + " has 1000 sectors\n");
  EXPECT_EQ(run.out, "") << "it never listened";
  EXPECT_EQ(test::ReadFileBytes(db), before);
}

}  // namespace
}  // namespace nvq
