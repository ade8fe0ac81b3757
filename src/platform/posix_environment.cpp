/*
 * Answers questions about the running process from the C library, ioctl and /proc, through one
 * static object that RealEnvironment makes on first use. Nothing is cached, so each call asks the
 * system again.
 */
#include <langinfo.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cstdlib>

#include "platform/environment.h"

namespace nvq {
namespace {

class PosixEnvironment final : public Environment {
 public:
  std::optional<std::string> Variable(const std::string& name) override {
    const char* value = std::getenv(name.c_str());
    if (value == nullptr) return std::nullopt;
    return std::string(value);
  }

  bool StdinIsTerminal() override { return ::isatty(STDIN_FILENO) == 1; }
  bool StdoutIsTerminal() override { return ::isatty(STDOUT_FILENO) == 1; }

  std::optional<TerminalSize> StdoutTerminalSize() override {
    // The ioctl fails when standard output is not a terminal.
    winsize size{};
    if (::ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) != 0) return std::nullopt;
    return TerminalSize{size.ws_col, size.ws_row};
  }

  std::string Codeset() override { return nl_langinfo(CODESET); }

  std::string ExecutablePath() override {
    char buffer[4096];
    // readlink writes no terminating zero, so the string is built from the returned length.
    const ssize_t n = ::readlink("/proc/self/exe", buffer, sizeof buffer - 1);
    if (n <= 0) return {};
    return std::string(buffer, static_cast<std::size_t>(n));
  }
};

}  // namespace

Environment& RealEnvironment() {
  static PosixEnvironment environment;
  return environment;
}

}  // namespace nvq
