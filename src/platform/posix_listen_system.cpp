/*
 * Opens listening sockets on numeric addresses, accepts connections and waits on several
 * descriptors with poll(). Listening and accepted sockets are both non-blocking, so a server can
 * wait in WaitAny and then call Accept until it reports EAGAIN. The descriptors returned belong to
 * the caller, who has to close them.
 */
#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>

#include <cerrno>
#include <cstring>

#include "platform/listen_system.h"

namespace nvq {
namespace {

class PosixListenSystem final : public ListenSystem {
 public:
  SysResult Listen(const std::string& host, int port) override {
    sockaddr_storage storage{};
    socklen_t size = 0;
    int family = AF_INET;
    auto* v4 = reinterpret_cast<sockaddr_in*>(&storage);
    auto* v6 = reinterpret_cast<sockaddr_in6*>(&storage);
    // inet_pton() takes numeric addresses only, so a name such as "localhost" fails both tests and
    // ends in EINVAL without a look-up.
    if (::inet_pton(AF_INET, host.c_str(), &v4->sin_addr) == 1) {
      v4->sin_family = AF_INET;
      v4->sin_port = htons(static_cast<std::uint16_t>(port));
      size = sizeof(sockaddr_in);
    } else if (::inet_pton(AF_INET6, host.c_str(), &v6->sin6_addr) == 1) {
      family = AF_INET6;
      v6->sin6_family = AF_INET6;
      v6->sin6_port = htons(static_cast<std::uint16_t>(port));
      size = sizeof(sockaddr_in6);
    } else {
      return {-1, EINVAL};
    }
    const int fd = ::socket(family, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0) return {-1, errno};
    // SO_REUSEADDR lets a restarted server bind its port while connections of the previous run are
    // still in TIME_WAIT.
    const int yes = 1;
    ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    // Without IPV6_V6ONLY a socket bound to "::" could take IPv4 connections too.
    if (family == AF_INET6) ::setsockopt(fd, IPPROTO_IPV6, IPV6_V6ONLY, &yes, sizeof yes);
    if (::bind(fd, reinterpret_cast<sockaddr*>(&storage), size) != 0 || ::listen(fd, 4) != 0) {
      // Saved first, because close() may overwrite errno.
      const int error = errno;
      ::close(fd);
      return {-1, error};
    }
    return {fd, 0};
  }

  // After Listen with port 0 this tells which port the system chose; 0 means the socket could not
  // be asked.
  int BoundPort(int fd) override {
    sockaddr_storage storage{};
    socklen_t size = sizeof storage;
    if (::getsockname(fd, reinterpret_cast<sockaddr*>(&storage), &size) != 0) return 0;
    if (storage.ss_family == AF_INET6) {
      return ntohs(reinterpret_cast<sockaddr_in6*>(&storage)->sin6_port);
    }
    return ntohs(reinterpret_cast<sockaddr_in*>(&storage)->sin_port);
  }

  SysResult Accept(int fd) override {
    // On Linux an accepted socket does not inherit the non-blocking mode of the listening one, so
    // it is asked for here.
    const int client = ::accept4(fd, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
    // Both names for "nobody waits" become EAGAIN, so the caller tests for one value.
    if (client < 0) return {-1, errno == EWOULDBLOCK ? EAGAIN : errno};
    return {client, 0};
  }

  std::string PeerAddress(int fd) override {
    sockaddr_storage storage{};
    socklen_t size = sizeof storage;
    if (::getpeername(fd, reinterpret_cast<sockaddr*>(&storage), &size) != 0) return {};
    char text[INET6_ADDRSTRLEN] = {};
    // inet_ntop() wants the bare address, which lies at a different offset in each family's
    // structure.
    const void* address =
        storage.ss_family == AF_INET6
            ? static_cast<const void*>(&reinterpret_cast<sockaddr_in6*>(&storage)->sin6_addr)
            : static_cast<const void*>(&reinterpret_cast<sockaddr_in*>(&storage)->sin_addr);
    if (::inet_ntop(storage.ss_family, address, text, sizeof text) == nullptr) return {};
    return text;
  }

  SysResult OpenSpare() override {
    const int fd = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
    if (fd < 0) return {-1, errno};
    return {fd, 0};
  }

  void WaitAny(const std::vector<WatchedDescriptor>& watched,
               std::chrono::milliseconds timeout) override {
    // Nothing tells the caller which entry became ready. With no valid descriptor the list is
    // empty and poll() merely sleeps for the time-out.
    std::vector<pollfd> polls;
    for (const WatchedDescriptor& w : watched) {
      if (w.fd < 0) continue;
      polls.push_back({w.fd, static_cast<short>(POLLIN | (w.forWrite ? POLLOUT : 0)), 0});
    }
    ::poll(polls.data(), polls.size(), static_cast<int>(timeout.count()));
  }
};

}  // namespace

ListenSystem& RealListenSystem() {
  static PosixListenSystem system;
  return system;
}

}  // namespace nvq
