#pragma once

#include <fcntl.h>

#include <atomic>
#include <cerrno>
#include <cstddef>
#include <string>
#include <vector>

#include "platform/save_calls.h"

namespace nvq::test {

// The machine's system calls for saving, of which one can be made to fail: the Nth write, fsync,
// rename or link, or every write once the disk is full. Counts the calls, so that a test can
// try every N of a save.
class FailingSaveCalls final : public SaveCalls {
 public:
  enum class Fault { kNone, kWrite, kFsync, kRename, kLink, kDiskFull };

  Fault fault = Fault::kNone;
  int failAt = 0;             // the 1-based call that fails
  std::size_t spaceLeft = 0;  // with kDiskFull: bytes that still fit
  bool unnamedFiles = true;   // false: the file system cannot make files without a name
  bool injected = false;      // a fault was injected
  int writes = 0;
  int fsyncs = 0;
  int renames = 0;
  int links = 0;
  // While set, every write fails as on a full disk; another thread may set and clear it.
  std::atomic<bool> diskFullNow{false};

  void Reset(Fault newFault, int newFailAt) {
    fault = newFault;
    failAt = newFailAt;
    spaceLeft = static_cast<std::size_t>(newFailAt);
    injected = false;
    writes = fsyncs = renames = links = 0;
  }

  int Open(const std::string& path, int flags, mode_t mode) override {
    if ((flags & O_TMPFILE) == O_TMPFILE && !unnamedFiles) {
      errno = EOPNOTSUPP;  // the file system's answer, not an injected fault
      return -1;
    }
    return real_.Open(path, flags, mode);
  }
  ssize_t Write(int fd, const char* data, std::size_t size) override {
    ++writes;
    if (diskFullNow.load()) return Fail(ENOSPC);
    if (fault == Fault::kWrite && writes == failAt) return Fail(EIO);
    if (fault == Fault::kDiskFull) {
      if (spaceLeft == 0) return Fail(ENOSPC);
      if (size > spaceLeft) {
        injected = true;
        size = spaceLeft;  // a short write, as on a disk that has just filled up
      }
      spaceLeft -= size;
    }
    return real_.Write(fd, data, size);
  }
  int Fsync(int fd) override {
    ++fsyncs;
    if (fault == Fault::kFsync && fsyncs == failAt) return Fail(EIO);
    return real_.Fsync(fd);
  }
  int Fchmod(int fd, mode_t mode) override { return real_.Fchmod(fd, mode); }
  int Fchown(int fd, uid_t owner, gid_t group) override { return real_.Fchown(fd, owner, group); }
  int Close(int fd) override { return real_.Close(fd); }
  int LinkOpenFile(int fd, const std::string& path) override {
    ++links;
    if (fault == Fault::kLink && links == failAt) return Fail(ENOENT);
    return real_.LinkOpenFile(fd, path);
  }
  int Rename(const std::string& from, const std::string& to) override {
    ++renames;
    if (fault == Fault::kRename && renames == failAt) return Fail(EXDEV);
    return real_.Rename(from, to);
  }
  int Unlink(const std::string& path) override { return real_.Unlink(path); }
  int Stat(const std::string& path, struct stat& info) override { return real_.Stat(path, info); }
  int Lstat(const std::string& path, struct stat& info) override { return real_.Lstat(path, info); }
  int ReadLink(const std::string& path, std::string& target) override {
    return real_.ReadLink(path, target);
  }
  std::vector<std::string> ListNames(const std::string& directory) override {
    return real_.ListNames(directory);
  }
  bool ProcessExists(pid_t pid) override { return real_.ProcessExists(pid); }
  pid_t ProcessId() override { return real_.ProcessId(); }

 private:
  int Fail(int error) {
    injected = true;
    errno = error;
    return -1;
  }

  SaveCalls& real_ = PosixSaveCalls();
};

}  // namespace nvq::test
