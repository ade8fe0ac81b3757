/*
 * Passes the file operations needed for saving straight to the system, which keeps the saving
 * logic testable with another implementation. Results follow the system's own convention, zero or
 * a descriptor for success and -1 with errno for failure, so callers must read errno at once. Open
 * retries after an interruption, while Write leaves interruptions and short writes to its caller.
 */
#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>

#include "platform/save_calls.h"

namespace nvq {
namespace {

class RealSaveCalls final : public SaveCalls {
 public:
  int Open(const std::string& path, int flags, mode_t mode) override {
    for (;;) {
      const int fd = ::open(path.c_str(), flags, mode);
      if (fd >= 0 || errno != EINTR) return fd;
    }
  }
  ssize_t Write(int fd, const char* data, std::size_t size) override {
    return ::write(fd, data, size);
  }
  int Fsync(int fd) override { return ::fsync(fd); }
  int Fchmod(int fd, mode_t mode) override { return ::fchmod(fd, mode); }
  int Fchown(int fd, uid_t owner, gid_t group) override { return ::fchown(fd, owner, group); }
  int Close(int fd) override { return ::close(fd); }
  int LinkOpenFile(int fd, const std::string& path) override {
    // Naming an open file directly needs a privilege; the file's entry under /proc does not.
    if (::linkat(fd, "", AT_FDCWD, path.c_str(), AT_EMPTY_PATH) == 0) return 0;
    const std::string self = "/proc/self/fd/" + std::to_string(fd);
    // The entry under /proc is a symbolic link; without AT_SYMLINK_FOLLOW the call would try to
    // link that entry instead of the open file.
    return ::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, path.c_str(), AT_SYMLINK_FOLLOW);
  }
  int Rename(const std::string& from, const std::string& to) override {
    return ::rename(from.c_str(), to.c_str());
  }
  int Unlink(const std::string& path) override { return ::unlink(path.c_str()); }
  int Stat(const std::string& path, struct stat& info) override {
    return ::stat(path.c_str(), &info);
  }
  int Lstat(const std::string& path, struct stat& info) override {
    return ::lstat(path.c_str(), &info);
  }
  int ReadLink(const std::string& path, std::string& target) override {
    char buffer[4096];
    const ssize_t n = ::readlink(path.c_str(), buffer, sizeof buffer);
    if (n < 0) return -1;
    // readlink cuts a long target silently, so a completely filled buffer may be incomplete and is
    // refused; 4095 bytes is the longest target accepted. On failure target stays unchanged.
    if (static_cast<std::size_t>(n) == sizeof buffer) {
      errno = ENAMETOOLONG;
      return -1;
    }
    target.assign(buffer, static_cast<std::size_t>(n));
    return 0;
  }
  // A directory that cannot be opened gives an empty list, the same as no names. Names come
  // unsorted, and include "." and ".." where the system lists them.
  std::vector<std::string> ListNames(const std::string& directory) override {
    std::vector<std::string> names;
    DIR* dir = ::opendir(directory.c_str());
    if (dir == nullptr) return names;
    while (const dirent* entry = ::readdir(dir)) names.emplace_back(entry->d_name);
    ::closedir(dir);
    return names;
  }
  // Signal 0 checks without sending anything. EPERM means that the process exists but belongs to
  // another user, so it counts as alive.
  bool ProcessExists(pid_t pid) override { return ::kill(pid, 0) == 0 || errno == EPERM; }
  pid_t ProcessId() override { return ::getpid(); }
};

}  // namespace

SaveCalls& PosixSaveCalls() {
  static RealSaveCalls calls;
  return calls;
}

}  // namespace nvq
