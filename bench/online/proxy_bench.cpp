// The proxy over loopback: how fast a host's output goes through it to the player's client with
// the session log and the live capture on, against a plain socket-to-socket relay in the same
// run; and the time a keystroke takes to come back as the host's echo, through the proxy and
// straight to the host.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <benchmark/benchmark.h>

#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "online/configured_line_opener.h"
#include "online/telnet_proxy.h"
#include "platform/file_system.h"
#include "platform/line_system.h"
#include "platform/listen_system.h"
#include "platform/output_file.h"
#include "support/session_generator.h"
#include "support/temp_dir.h"
#include "universe/ems_page_service.h"
#include "universe/new_database.h"
#include "universe/sector_store.h"

namespace nvq {
namespace {

constexpr std::uint64_t kSessionBytes = 16'000'000;

const std::string& Session() {
  static const std::string session = [] {
    std::string text;
    const bench::GeneratedUniverse universe = bench::GenerateUniverse(3, 5000);
    bench::WriteSession(universe, {3, kSessionBytes, 0, true, true},
                        [&](std::string_view piece) { text += piece; });
    return text;
  }();
  return session;
}

int ListenLoopback(int& port) {
  const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
  ::listen(fd, 4);
  socklen_t size = sizeof address;
  ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &size);
  port = ntohs(address.sin_port);
  return fd;
}

int ConnectLoopback(int port) {
  const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  address.sin_port = htons(static_cast<std::uint16_t>(port));
  ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
  const int yes = 1;
  ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &yes, sizeof yes);
  return fd;
}

void WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n <= 0) return;
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
}

// A plain TCP host on loopback that serves each connection in turn: sends the session and
// closes, or (echo) sends back every byte it receives until the connection ends.
class BenchHost {
 public:
  explicit BenchHost(bool echo) : echo_(echo) {
    listener_ = ListenLoopback(port_);
    thread_ = std::thread([this] { Serve(); });
  }
  ~BenchHost() {
    stop_ = true;
    ::close(ConnectLoopback(port_));
    thread_.join();
    ::close(listener_);
  }
  int Port() const { return port_; }

 private:
  void Serve() {
    while (!stop_) {
      const int fd = ::accept(listener_, nullptr, nullptr);
      if (fd < 0 || stop_) {
        if (fd >= 0) ::close(fd);
        return;
      }
      const int yes = 1;
      ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &yes, sizeof yes);
      if (echo_) {
        char buffer[4096];
        for (ssize_t n; (n = ::read(fd, buffer, sizeof buffer)) > 0;) {
          WriteAll(fd, std::string_view(buffer, static_cast<std::size_t>(n)));
        }
      } else {
        WriteAll(fd, Session());
      }
      ::close(fd);
    }
  }

  bool echo_;
  int listener_ = -1;
  int port_ = 0;
  std::atomic<bool> stop_{false};
  std::thread thread_;
};

// The proxy in a thread of its own, relaying to the bench host, with a log and a universe.
class ProxyThread {
 public:
  explicit ProxyThread(int hostPort)
      : store_(ems_), line_("tcp://127.0.0.1:" + std::to_string(hostPort)) {
    [[maybe_unused]] const bool ready = store_.StoreInit();  // pages in memory: never fails
    CreateNewDatabase(store_, 4, 1);
    proxy_ = std::make_unique<TelnetProxy>(
        RealLineSystem(), RealListenSystem(), ListenAddress{"127.0.0.1", 0},
        [this] { return ConfiguredLineOpener::OpenAddress(RealLineSystem(), line_, {}); },
        ProxyStorage{RealFileSystem(), RealOutputFiles(), dir_.File(""), store_, RealClock(),
                     &storeLock_});
    std::string error;
    proxy_->Listen(error);
    thread_ = std::thread([this] {
      while (!stop_) {
        proxy_->Pump();
        RealListenSystem().WaitAny(proxy_->Watched(), std::chrono::milliseconds(20));
      }
    });
  }
  ~ProxyThread() {
    stop_ = true;
    thread_.join();
  }
  int Port() const { return proxy_->Port(); }

 private:
  test::TempDir dir_;
  EmsPageService ems_{true, 16};
  SectorStore store_;
  std::mutex storeLock_;  // as nvq-cli proxy: the capture stores from a thread of its own
  std::string line_;
  std::unique_ptr<TelnetProxy> proxy_;
  std::atomic<bool> stop_{false};
  std::thread thread_;
};

// A relay without any of the proxy's work: bytes from the host's socket to the client's.
class PlainRelay {
 public:
  explicit PlainRelay(int hostPort) : hostPort_(hostPort) {
    listener_ = ListenLoopback(port_);
    thread_ = std::thread([this] {
      for (;;) {
        const int client = ::accept(listener_, nullptr, nullptr);
        if (client < 0 || stop_) {
          if (client >= 0) ::close(client);
          return;
        }
        const int host = ConnectLoopback(hostPort_);
        Relay(client, host);
        ::close(host);
        ::close(client);
      }
    });
  }
  ~PlainRelay() {
    stop_ = true;
    ::close(ConnectLoopback(port_));
    thread_.join();
    ::close(listener_);
  }
  int Port() const { return port_; }

 private:
  static void Relay(int client, int host) {
    char buffer[1 << 16];
    pollfd polls[2] = {{client, POLLIN, 0}, {host, POLLIN, 0}};
    for (;;) {
      ::poll(polls, 2, -1);
      for (int i = 0; i < 2; ++i) {
        if (polls[i].revents == 0) continue;
        const ssize_t n = ::read(polls[i].fd, buffer, sizeof buffer);
        if (n <= 0) return;
        WriteAll(polls[1 - i].fd, std::string_view(buffer, static_cast<std::size_t>(n)));
      }
    }
  }

  int hostPort_;
  int listener_ = -1;
  int port_ = 0;
  std::atomic<bool> stop_{false};
  std::thread thread_;
};

// Connects to port and reads until the end of the stream; the bytes read.
std::uint64_t ReadSession(int port) {
  const int fd = ConnectLoopback(port);
  std::uint64_t total = 0;
  char buffer[1 << 16];
  for (ssize_t n; (n = ::read(fd, buffer, sizeof buffer)) > 0;)
    total += static_cast<std::uint64_t>(n);
  ::close(fd);
  return total;
}

void BM_RelayThroughProxy(benchmark::State& state) {
  Session();
  BenchHost host(false);
  ProxyThread proxy(host.Port());
  std::uint64_t bytes = 0;
  for (auto _ : state) bytes += ReadSession(proxy.Port());
  state.SetBytesProcessed(static_cast<std::int64_t>(bytes));
}

void BM_PlainRelay(benchmark::State& state) {
  Session();
  BenchHost host(false);
  PlainRelay relay(host.Port());
  std::uint64_t bytes = 0;
  for (auto _ : state) bytes += ReadSession(relay.Port());
  state.SetBytesProcessed(static_cast<std::int64_t>(bytes));
}

// One key out and its echo back, as a player types.
void Keystrokes(benchmark::State& state, int port) {
  const int fd = ConnectLoopback(port);
  char buffer[256];
  // The proxy's telnet negotiation comes first; a first echo shows the connection is through.
  WriteAll(fd, "x");
  ::read(fd, buffer, sizeof buffer);
  for (auto _ : state) {
    WriteAll(fd, "k");
    std::size_t got = 0;
    while (got == 0) {
      const ssize_t n = ::read(fd, buffer, sizeof buffer);
      if (n <= 0) return;
      for (ssize_t i = 0; i < n; ++i) got += buffer[i] == 'k' ? 1 : 0;
    }
  }
  ::close(fd);
}

void BM_KeystrokeThroughProxy(benchmark::State& state) {
  BenchHost host(true);
  ProxyThread proxy(host.Port());
  Keystrokes(state, proxy.Port());
}

void BM_KeystrokeToHost(benchmark::State& state) {
  BenchHost host(true);
  Keystrokes(state, host.Port());
}

BENCHMARK(BM_RelayThroughProxy)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_PlainRelay)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_KeystrokeThroughProxy)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(BM_KeystrokeToHost)->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace
}  // namespace nvq
