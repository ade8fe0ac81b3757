#pragma once

#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

extern char** environ;

namespace nvq::test {

// nvq-cli as its own process, its standard output read through a pipe. Every read and the wait
// for its end are bounded; a process still running when the object goes is killed.
class CliProcess {
 public:
  static constexpr std::chrono::milliseconds kBound{20000};  // no test comes near it

  explicit CliProcess(const std::vector<std::string>& args) {
    int fds[2];
    EXPECT_EQ(::pipe(fds), 0);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], 1);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    std::vector<char*> argv;
    for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    EXPECT_EQ(::posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), environ), 0);
    posix_spawn_file_actions_destroy(&actions);
    ::close(fds[1]);
    out_ = fds[0];
  }
  ~CliProcess() {
    if (pid_ > 0) {
      ::kill(pid_, SIGKILL);
      End();
    }
    ::close(out_);
  }
  CliProcess(const CliProcess&) = delete;
  CliProcess& operator=(const CliProcess&) = delete;

  // The next line it printed; empty at its end or after the bound.
  std::string ReadLine() {
    std::string line;
    const auto until = std::chrono::steady_clock::now() + kBound;
    char c = 0;
    while (std::chrono::steady_clock::now() < until) {
      pollfd entry{out_, POLLIN, 0};
      if (::poll(&entry, 1, 100) <= 0) continue;
      if (::read(out_, &c, 1) != 1 || c == '\n') break;
      line += c;
    }
    return line;
  }
  // Reads lines until one starts with prefix; false at the end of the output or the bound.
  bool ReadUntil(const std::string& prefix) {
    const auto until = std::chrono::steady_clock::now() + kBound;
    while (std::chrono::steady_clock::now() < until) {
      const std::string line = ReadLine();
      if (line.starts_with(prefix)) return true;
      if (line.empty() && !Running()) return false;
    }
    return false;
  }
  bool Running() const { return pid_ > 0 && ::kill(pid_, 0) == 0; }
  // Waits for the end (killing it after the bound); the wait status.
  int End() {
    int status = 0;
    const auto until = std::chrono::steady_clock::now() + kBound;
    for (;;) {
      const pid_t done = ::waitpid(pid_, &status, WNOHANG);
      if (done == pid_ || (done < 0 && errno != EINTR)) break;
      if (std::chrono::steady_clock::now() > until) {
        ADD_FAILURE() << "nvq-cli did not end";
        ::kill(pid_, SIGKILL);
      }
      ::poll(nullptr, 0, 5);
    }
    pid_ = 0;
    return status;
  }
  pid_t Pid() const { return pid_; }

 private:
  pid_t pid_ = 0;
  int out_ = -1;
};

}  // namespace nvq::test
