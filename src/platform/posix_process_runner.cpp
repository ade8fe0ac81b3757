/*
 * Runs a program without a shell, feeds it input, keeps the start of its error output and reports
 * how it ended. Run makes two pipes, blocks SIGPIPE, spawns the child with the settings from
 * SpawnSetup, lets Exchange serve both pipes and finally collects the child with WaitFor. The
 * order matters: the parent must drop the child's pipe ends before Exchange, and its own ends
 * before waiting. Fd objects close whatever an early return leaves open.
 */
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <ctime>

#include "platform/process_runner.h"

extern char** environ;

namespace nvq {
namespace {

constexpr std::size_t kErrorOutputKept = 1024;

// A file descriptor closed with the object.
class Fd {
 public:
  Fd() = default;
  ~Fd() { Close(); }
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;
  int get() const { return fd_; }
  bool open() const { return fd_ >= 0; }
  void Reset(int fd) {
    Close();
    fd_ = fd;
  }
  void Close() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
  }

 private:
  int fd_ = -1;
};

// The child's standard descriptors are made from the pipe ends by dup2, which would do nothing
// to an end that already is 0, 1 or 2 (when this program runs with one of them closed).
int AboveStandardDescriptors(int fd) {
  if (fd > STDERR_FILENO) return fd;
  // Takes the lowest free number from 3 upwards: a pipe end that came out as 0 moves to 3 or
  // higher, and 0 is then closed.
  const int moved = ::fcntl(fd, F_DUPFD_CLOEXEC, STDERR_FILENO + 1);
  ::close(fd);
  return moved;
}

bool MakePipe(Fd& readEnd, Fd& writeEnd) {
  int fds[2];
  if (::pipe2(fds, O_CLOEXEC) != 0) return false;
  readEnd.Reset(AboveStandardDescriptors(fds[0]));
  writeEnd.Reset(AboveStandardDescriptors(fds[1]));
  return readEnd.open() && writeEnd.open();
}

// Writing to a program that has stopped reading would raise SIGPIPE and end this program; the
// signal is blocked while the input is written and a SIGPIPE raised by that is taken back.
class SigpipeBlock {
 public:
  SigpipeBlock() {
    sigemptyset(&pipeSet_);
    sigaddset(&pipeSet_, SIGPIPE);
    sigset_t pending;
    sigpending(&pending);
    // A SIGPIPE that was already pending belongs to somebody else, and the destructor must not
    // swallow it.
    wasPending_ = sigismember(&pending, SIGPIPE) == 1;
    pthread_sigmask(SIG_BLOCK, &pipeSet_, &saved_);
  }
  ~SigpipeBlock() {
    if (!wasPending_) {
      const timespec noWait{0, 0};
      // The signal is taken back while still blocked; restoring the mask first would deliver it
      // and could end the program.
      while (sigtimedwait(&pipeSet_, nullptr, &noWait) == SIGPIPE) {
      }
    }
    pthread_sigmask(SIG_SETMASK, &saved_, nullptr);
  }
  SigpipeBlock(const SigpipeBlock&) = delete;
  SigpipeBlock& operator=(const SigpipeBlock&) = delete;
  const sigset_t& saved() const { return saved_; }

 private:
  sigset_t pipeSet_;
  sigset_t saved_;
  bool wasPending_ = false;
};

class SpawnSetup {
 public:
  SpawnSetup() {
    posix_spawn_file_actions_init(&actions_);
    posix_spawnattr_init(&attr_);
  }
  ~SpawnSetup() {
    posix_spawn_file_actions_destroy(&actions_);
    posix_spawnattr_destroy(&attr_);
  }
  SpawnSetup(const SpawnSetup&) = delete;
  SpawnSetup& operator=(const SpawnSetup&) = delete;

  // The child reads input from inRead, writes errors to errWrite and its output to nowhere, and
  // starts with the signal mask the caller had and SIGPIPE at its default.
  bool Prepare(int inRead, int errWrite, const sigset_t& mask) {
    sigset_t defaults;
    sigemptyset(&defaults);
    sigaddset(&defaults, SIGPIPE);
    // dup2 clears close-on-exec on the new descriptor, while the original pipe ends vanish at
    // exec. The child thus keeps no spare write end of its own input, which would stop it from
    // ever seeing the end.
    return posix_spawn_file_actions_adddup2(&actions_, inRead, STDIN_FILENO) == 0 &&
           posix_spawn_file_actions_addopen(&actions_, STDOUT_FILENO, "/dev/null", O_WRONLY, 0) ==
               0 &&
           posix_spawn_file_actions_adddup2(&actions_, errWrite, STDERR_FILENO) == 0 &&
           posix_spawnattr_setsigmask(&attr_, &mask) == 0 &&
           posix_spawnattr_setsigdefault(&attr_, &defaults) == 0 &&
           posix_spawnattr_setflags(&attr_, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF) == 0;
  }
  const posix_spawn_file_actions_t* actions() const { return &actions_; }
  const posix_spawnattr_t* attr() const { return &attr_; }

 private:
  posix_spawn_file_actions_t actions_;
  posix_spawnattr_t attr_;
};

// Feeds input and collects the start of the error output until both are done.
void Exchange(Fd& inWrite, Fd& errRead, std::string_view input, ProcessResult& result) {
  ::fcntl(inWrite.get(), F_SETFL, O_NONBLOCK);
  // Nothing to send, so closing at once lets the child see the end of its input.
  if (input.empty()) inWrite.Close();
  // Both pipes are served in one loop. Writing all input first could deadlock, with the child
  // stuck on a full error pipe while this program waits for it to read. The loop lasts until every
  // holder of the error pipe's write end has closed it, including programs the child started and
  // left running.
  while (inWrite.open() || errRead.open()) {
    pollfd fds[2];
    nfds_t count = 0;
    int inSlot = -1;
    int errSlot = -1;
    if (inWrite.open()) {
      inSlot = static_cast<int>(count);
      fds[count++] = pollfd{inWrite.get(), POLLOUT, 0};
    }
    if (errRead.open()) {
      errSlot = static_cast<int>(count);
      fds[count++] = pollfd{errRead.get(), POLLIN, 0};
    }
    if (::poll(fds, count, -1) < 0) {
      if (errno == EINTR) continue;
      result.error = std::string("waiting for the program failed: ") + std::strerror(errno);
      return;
    }
    // Any event counts, not just POLLOUT: when the reader is gone poll reports POLLERR, and the
    // write then yields the actual error.
    if (inSlot >= 0 && fds[inSlot].revents != 0) {
      const ssize_t n = ::write(inWrite.get(), input.data(), input.size());
      if (n > 0) {
        input.remove_prefix(static_cast<std::size_t>(n));
        if (input.empty()) inWrite.Close();
      } else if (n < 0 && errno != EAGAIN && errno != EINTR) {
        result.error = errno == EPIPE
                           ? std::string("it stopped reading its input")
                           : std::string("writing its input failed: ") + std::strerror(errno);
        // Only the input side ends here; the loop goes on reading the error output, which may
        // explain why the program stopped.
        inWrite.Close();
      }
    }
    if (errSlot >= 0 && fds[errSlot].revents != 0) {
      char buffer[512];
      const ssize_t n = ::read(errRead.get(), buffer, sizeof buffer);
      if (n > 0) {
        // With 900 bytes kept and 512 just read, room is 1024 - 900 = 124, so 124 are appended and
        // the rest dropped. Reading continues past the limit so that the child never blocks on a
        // full pipe.
        const std::size_t room =
            kErrorOutputKept - std::min(kErrorOutputKept, result.errorOutput.size());
        result.errorOutput.append(buffer, std::min(room, static_cast<std::size_t>(n)));
      } else if (n == 0 || (errno != EAGAIN && errno != EINTR)) {
        errRead.Close();
      }
    }
  }
}

void WaitFor(pid_t pid, ProcessResult& result) {
  int status = 0;
  // A signal handled by this program can interrupt the wait; giving up then would leave the child
  // uncollected.
  while (::waitpid(pid, &status, 0) < 0) {
    if (errno != EINTR) {
      result.error = std::string("waiting for the program failed: ") + std::strerror(errno);
      return;
    }
  }
  if (WIFEXITED(status)) {
    result.exited = true;
    result.exitCode = WEXITSTATUS(status);
  } else if (WIFSIGNALED(status)) {
    result.signal = WTERMSIG(status);
  }
}

class PosixProcessRunner final : public ProcessRunner {
 public:
  ProcessResult Run(const std::vector<std::string>& words, std::string_view input) override {
    ProcessResult result;
    if (words.empty()) {
      result.error = "no program given";
      return result;
    }
    Fd inRead, inWrite, errRead, errWrite;
    if (!MakePipe(inRead, inWrite) || !MakePipe(errRead, errWrite)) {
      result.error = std::strerror(errno);
      return result;
    }
    SigpipeBlock sigpipeBlock;
    SpawnSetup setup;
    // The child gets the mask saved before SIGPIPE was blocked, as a blocked signal would
    // otherwise be inherited.
    if (!setup.Prepare(inRead.get(), errWrite.get(), sigpipeBlock.saved())) {
      result.error = "the program's start could not be prepared";
      return result;
    }
    std::vector<char*> argv;
    // The spawn call wants pointers to non-const characters; they point into words, which outlives
    // the call, and the list must end with a null pointer.
    for (const std::string& word : words) argv.push_back(const_cast<char*>(word.c_str()));
    argv.push_back(nullptr);
    pid_t pid = 0;
    // The error comes back as the return value, not in errno.
    const int spawnError =
        ::posix_spawnp(&pid, argv[0], setup.actions(), setup.attr(), argv.data(), environ);
    // If this program kept the child's ends, the error pipe would never report its end, and
    // writing to a child that had gone would not fail with EPIPE.
    inRead.Close();
    errWrite.Close();
    if (spawnError != 0) {
      result.error = std::strerror(spawnError);
      return result;
    }
    result.started = true;
    Exchange(inWrite, errRead, input, result);
    // Needed when Exchange gave up early: a child still waiting for input would otherwise never
    // end, and WaitFor would hang.
    inWrite.Close();
    errRead.Close();
    WaitFor(pid, result);
    return result;
  }
};

}  // namespace

ProcessRunner& RealProcessRunner() {
  static PosixProcessRunner runner;
  return runner;
}

}  // namespace nvq
