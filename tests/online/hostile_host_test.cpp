#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "online/cli_process.h"
#include "online/hostile_host.h"
#include "support/temp_dir.h"

namespace nvq::test {
namespace {

// The most memory nvq-cli may take against any of these hosts. It needs a few megabytes of its
// own; before the reading was bounded, a storm took it past a gigabyte.
#if defined(__SANITIZE_ADDRESS__)
// Built with the address sanitizer, a process keeps what it frees in a quarantine (256 MiB by
// default) and pays for shadow memory (some 48 MiB at rest): the programs under test get a small
// quarantine, and the bound room for the sanitizer's own share, so that it still tells bounded
// from growing.
constexpr long kMemoryBoundKb = 96 * 1024;
[[maybe_unused]] const bool kSmallQuarantine = [] {
  const char* given = std::getenv("ASAN_OPTIONS");
  std::string options = given != nullptr ? std::string(given) + ":" : std::string();
  options += "quarantine_size_mb=4";
  return ::setenv("ASAN_OPTIONS", options.c_str(), 1) == 0;
}();
#else
constexpr long kMemoryBoundKb = 64 * 1024;
#endif

// The peak resident size of a running process, from /proc; 0 once it has gone.
long PeakKb(pid_t pid) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.starts_with("VmHWM:")) return std::stol(line.substr(6));
  }
  return 0;
}

// Whether the process still runs: not ended, and not merely waiting to be reaped.
bool StillRunning(pid_t pid) {
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string text;
  std::getline(stat, text);
  const std::size_t close = text.rfind(')');
  return close != std::string::npos && close + 2 < text.size() && text[close + 2] != 'Z';
}

struct RunResult {
  int status = 0;
  long peakKb = 0;
  double seconds = 0;
};

// Runs the process to its end (after signal at signalAfter, when given), noting its peak memory.
RunResult RunToEnd(CliProcess& process, std::optional<std::chrono::milliseconds> signalAfter) {
  RunResult result;
  const auto start = std::chrono::steady_clock::now();
  const auto bound = start + std::chrono::seconds(15);
  bool signalled = false;
  while (StillRunning(process.Pid()) && std::chrono::steady_clock::now() < bound) {
    result.peakKb = std::max(result.peakKb, PeakKb(process.Pid()));
    if (signalAfter && !signalled && std::chrono::steady_clock::now() - start >= *signalAfter) {
      ::kill(process.Pid(), SIGTERM);
      signalled = true;
    }
    ::poll(nullptr, 0, 10);
  }
  result.status = process.End();
  result.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() -
                                                 (signalAfter ? start + *signalAfter : start))
                       .count();
  return result;
}

// Against every kind of hostile host, nvq-cli online stays within a fixed memory bound and ends
// soon after its time limit (or SIGTERM), having saved the database. It takes a few tenths of a
// second on an idle machine; the bound leaves room for a loaded one, and still catches a host
// that holds the program for as long as it likes.
constexpr double kEndBoundSeconds = 2.0;
TEST(HostileHost, OnlineStaysBoundedAndEndsOnTime) {
  struct Case {
    const char* name;
    Hostility hostility;
  };
  const std::vector<Case> cases = {
      {"negotiation storm", Hostility::kNegotiationStorm},
      {"endless line", Hostility::kEndlessLine},
      {"CR-only lines", Hostility::kCrOnly},
      {"subnegotiation without its end", Hostility::kOpenSubnegotiation},
      {"silence", Hostility::kSilence},
      {"slow drip", Hostility::kSlowDrip},
      {"a host that never reads", Hostility::kNeverReads},
  };
  for (const Case& c : cases) {
    for (const bool terminate : {false, true}) {
      SCOPED_TRACE(std::string(c.name) + (terminate ? ", SIGTERM" : ", time limit"));
      TempDir dir;
      HostileHost host(c.hostility);
      const std::string db = dir.File("u.dtb");
      std::vector<std::string> args = {
          NVQ_CLI_PATH, "online",   db,          "--line", host.Address(), "--job", "linear",
          "--log-dir",  dir.path(), "--sectors", "1000",   "--ports",      "1000"};
      if (!terminate) args.insert(args.end(), {"--max-seconds", "1.5"});
      CliProcess online(args);
      const RunResult run = RunToEnd(
          online, terminate ? std::optional(std::chrono::milliseconds(1000)) : std::nullopt);
      ASSERT_TRUE(WIFEXITED(run.status)) << run.status;
      EXPECT_EQ(WEXITSTATUS(run.status), terminate ? 143 : 4);
      EXPECT_LT(run.seconds, kEndBoundSeconds + (terminate ? 0 : 1.5)) << "it did not end in time";
      std::ifstream saved(db);
      EXPECT_TRUE(saved.good()) << "the database was saved";
      EXPECT_LT(run.peakKb, kMemoryBoundKb) << "sent " << host.Sent();
      std::cout << "[ figure ] " << c.name << (terminate ? " (SIGTERM)" : "") << ": peak "
                << run.peakKb << " KiB, " << run.seconds << " s, host sent " << host.Sent()
                << " bytes\n";
    }
  }
}

// A player's client on the proxy: floods the host with keys (never reading), or only reads.
class FloodingClient {
 public:
  FloodingClient(int port, bool flood) : flood_(flood) {
    fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(static_cast<std::uint16_t>(port));
    ::connect(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address);
  }
  ~FloodingClient() { ::close(fd_); }
  FloodingClient(const FloodingClient&) = delete;
  FloodingClient& operator=(const FloodingClient&) = delete;

  // One round of at most a few milliseconds.
  void Round() {
    pollfd entry{fd_, static_cast<short>(flood_ ? POLLOUT : POLLIN), 0};
    if (::poll(&entry, 1, 5) != 1) return;
    if (flood_) {
      const std::string keys(64 * 1024, 'k');
      const ssize_t n = ::send(fd_, keys.data(), keys.size(), MSG_NOSIGNAL);
      if (n > 0) sent_ += static_cast<std::size_t>(n);
    } else {
      char buffer[65536];
      [[maybe_unused]] const ssize_t n = ::recv(fd_, buffer, sizeof buffer, 0);
    }
  }
  std::size_t Sent() const { return sent_; }

 private:
  bool flood_;
  int fd_ = -1;
  std::size_t sent_ = 0;
};

// The proxy between a hostile host and a client that floods it or only reads stays within the
// same memory bound, in both directions, and SIGTERM ends it soon.
TEST(HostileHost, TheProxyStaysBoundedBothWays) {
  struct Case {
    const char* name;
    Hostility hostility;
    bool flood;
  };
  const std::vector<Case> cases = {
      {"negotiation storm, a reading client", Hostility::kNegotiationStorm, false},
      {"endless line, a reading client", Hostility::kEndlessLine, false},
      {"a host that never reads, a client that floods it", Hostility::kNeverReads, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    HostileHost host(c.hostility);
    CliProcess proxy({NVQ_CLI_PATH, "proxy", dir.File("u.dtb"), "--listen", "127.0.0.1:0", "--line",
                      host.Address(), "--log-dir", dir.path(), "--sectors", "1000", "--ports",
                      "1000"});
    const std::string waiting = proxy.ReadLine();
    ASSERT_TRUE(waiting.starts_with("Proxy: waiting on 127.0.0.1:")) << waiting;
    FloodingClient client(std::stoi(waiting.substr(waiting.rfind(':') + 1)), c.flood);
    long peakKb = 0;
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    while (std::chrono::steady_clock::now() < until) {
      client.Round();
      peakKb = std::max(peakKb, PeakKb(proxy.Pid()));
    }
    const RunResult run = RunToEnd(proxy, std::chrono::milliseconds(0));
    ASSERT_TRUE(WIFEXITED(run.status)) << run.status;
    EXPECT_EQ(WEXITSTATUS(run.status), 143);
    EXPECT_LT(run.seconds, kEndBoundSeconds) << "it did not end in time";
    peakKb = std::max(peakKb, run.peakKb);
    EXPECT_LT(peakKb, kMemoryBoundKb);
    std::cout << "[ figure ] proxy, " << c.name << ": peak " << peakKb << " KiB, host sent "
              << host.Sent() << " bytes, client sent " << client.Sent() << " bytes, " << run.seconds
              << " s from SIGTERM\n";
  }
}

}  // namespace
}  // namespace nvq::test
