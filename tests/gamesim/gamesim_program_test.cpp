/*
 * Runs the simulator as a real child process and talks to it over the loopback address, by telnet
 * or by a plain TCP line. GamesimProcess starts the program and learns its port from the first
 * line of output. A test then connects a line to that port, pumps it until the expected text has
 * come and, where it matters, waits for the exit code. A port of 0 means no port was announced, so
 * tests that connect check it first.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "online/loopback_server.h"
#include "online/tcp_line.h"
#include "online/telnet_line.h"
#include "support/temp_dir.h"

// POSIX leaves this declaration to the program. It is handed to posix_spawn so that the child
// inherits the test's environment.
extern char** environ;

namespace nvq {
namespace {

// nvq-gamesim run as the player's machine would run it, ended when the test is done.
class GamesimProcess {
 public:
  // Reports no error itself: if the pipe or the spawn fails, or no complete line arrives, port_
  // stays 0 for the test to notice.
  explicit GamesimProcess(std::vector<std::string> arguments) {
    int out[2];
    // Close-on-exec keeps both pipe ends out of the child. The copy that dup2 puts on descriptor 1
    // does not carry the flag and survives.
    if (::pipe2(out, O_CLOEXEC) != 0) return;
    arguments.insert(arguments.begin(), NVQ_BINARY_DIR "/src/main/nvq-gamesim");
    // These pointers refer to the strings' own buffers, so the program name must be inserted
    // first; inserting later could move the strings and leave the pointers dangling. The null
    // pointer marks the end of the list.
    std::vector<char*> argv;
    for (std::string& a : arguments) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    const int spawned = posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), environ);
    // The write end is closed here along with the actions. If the parent kept it open, the read
    // below would never see the end of output from a child that exits without printing.
    posix_spawn_file_actions_destroy(&actions);
    ::close(out[1]);
    // The pid has no defined value after a failed spawn; -1 keeps the destructor from signalling
    // some other process.
    if (spawned != 0) {
      pid_ = -1;
      ::close(out[0]);
      return;
    }
    // The first line on standard output is the port.
    std::string line;
    pollfd entry{out[0], POLLIN, 0};
    // The line may arrive in pieces, so reading goes on until the newline. Each wait lasts at most
    // five seconds, and a timeout, an error or the end of output stops the loop.
    while (line.find('\n') == std::string::npos && ::poll(&entry, 1, 5000) == 1) {
      char buffer[64];
      const ssize_t n = ::read(out[0], buffer, sizeof buffer);
      if (n <= 0) break;
      line.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(out[0]);
    // Without the newline the number could be cut short, so it is not used. The conversion itself
    // stops at the newline.
    if (line.find('\n') != std::string::npos) port_ = std::stoi(line);
  }
  // Asks the program to end and then reaps it, so no zombie is left. Once WaitForExit has reaped
  // it, the pid may belong to another process and must not be signalled.
  ~GamesimProcess() {
    if (pid_ > 0 && !exited_) {
      ::kill(pid_, SIGTERM);
      ::waitpid(pid_, nullptr, 0);
    }
  }
  // A copy would signal and reap the same child a second time.
  GamesimProcess(const GamesimProcess&) = delete;
  GamesimProcess& operator=(const GamesimProcess&) = delete;

  int port() const { return port_; }
  // Waits a bounded time for the program to end by itself; its exit code, or -1.
  int WaitForExit() {
    // A hundred rounds of 50 ms make about five seconds. A child ended by a signal has no exit
    // code and also gives -1.
    for (int round = 0; round < 100; ++round) {
      int status = 0;
      if (::waitpid(pid_, &status, WNOHANG) == pid_) {
        exited_ = true;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
      }
      ::poll(nullptr, 0, 50);
    }
    return -1;
  }

 private:
  pid_t pid_ = -1;
  int port_ = 0;
  bool exited_ = false;
};

// A file that cannot be opened reads as empty.
std::string ReadFile(const std::string& path) {
  std::string bytes;
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return bytes;
  char buffer[4096];
  ssize_t n = 0;
  while ((n = ::read(fd, buffer, sizeof buffer)) > 0)
    bytes.append(buffer, static_cast<std::size_t>(n));
  ::close(fd);
  return bytes;
}

TEST(GamesimProgramTest, TelnetSessionMatchesTheTranscript) {
  test::TempDir dir;
  // Port 0 lets the system pick a free port, so test runs side by side do not collide; the real
  // number comes back through the pipe.
  GamesimProcess sim({"--seed", "4", "--sectors", "300", "--port", "0", "--once", "--wrap", "arrow",
                      "--transcript", dir.File("transcript")});
  ASSERT_GT(sim.port(), 0);
  TelnetLine line(RealLineSystem(), "telnet", "127.0.0.1", sim.port());
  std::string received;
  line.Send("cf1\r299\r");
  // The prompt alone might match an earlier point of the exchange, so the course heading must have
  // arrived as well.
  ASSERT_TRUE(test::PumpUntil(line, received, [&] {
    return received.find("is:\r\n") != std::string::npos &&
           received.ends_with("Computer command [TL=00:00:00]:[1] (?=Help)? ");
  })) << received;
  EXPECT_NE(received.find("What is the destination sector? 299\r\n"), std::string::npos);
  EXPECT_NE(received.find("from sector 1 to sector 299 is:"), std::string::npos);
  line.Send("qq");
  EXPECT_TRUE(test::PumpUntil(line, received, [&] { return line.State() == LineState::kClosed; }));
  EXPECT_EQ(line.Reason(), "Connection closed by the host");
  EXPECT_EQ(sim.WaitForExit(), 0);
  // Compared only after the program has exited, when it can write no more to the transcript. Both
  // sides must agree byte for byte.
  EXPECT_EQ(ReadFile(dir.File("transcript")), received);
}

TEST(GamesimProgramTest, RawLineGetsNoNegotiation) {
  GamesimProcess sim({"--seed", "4", "--sectors", "300", "--raw", "--latency-ms", "20"});
  ASSERT_GT(sim.port(), 0);
  TcpLine line(RealLineSystem(), "tcp", "127.0.0.1", sim.port());
  std::string received;
  ASSERT_TRUE(test::PumpUntil(line, received, [&] { return received.ends_with("? : "); }));
  // The whole text is compared, so a single extra byte ahead of the greeting would fail the test.
  EXPECT_EQ(received,
            "\r\nNVQ game simulator: 300 sectors.\r\n\r\nCommand [TL=00:00:00]:[1] (?=Help)? : ");
}

TEST(GamesimProgramTest, BadArgumentsAreRefused) {
  // Each list carries one bad value: too few sectors, an unknown wrap style, an incomplete escape
  // and a file that does not exist. The program must end without announcing a port.
  for (const std::vector<std::string>& arguments :
       std::vector<std::vector<std::string>>{{"--sectors", "1"},
                                             {"--wrap", "diagonal"},
                                             {"--cim-sequence", "\\x4"},
                                             {"--world", "/nonexistent.dtb"}}) {
    GamesimProcess sim(arguments);
    EXPECT_EQ(sim.port(), 0) << arguments[0];
    EXPECT_NE(sim.WaitForExit(), 0) << arguments[0];
  }
}

}  // namespace
}  // namespace nvq
