#pragma once

#include <sys/stat.h>
#include <sys/types.h>

#include <string>
#include <vector>

namespace nvq {

// The system calls that saving a file makes, behind an interface so that tests can make any one
// of them fail. Each returns what the call of the same name returns and sets errno as it does.
class SaveCalls {
 public:
  virtual ~SaveCalls() = default;
  virtual int Open(const std::string& path, int flags, mode_t mode) = 0;
  virtual ssize_t Write(int fd, const char* data, std::size_t size) = 0;
  virtual int Fsync(int fd) = 0;
  virtual int Fchmod(int fd, mode_t mode) = 0;
  virtual int Fchown(int fd, uid_t owner, gid_t group) = 0;
  virtual int Close(int fd) = 0;
  // Gives the unnamed file open as fd the name path.
  virtual int LinkOpenFile(int fd, const std::string& path) = 0;
  virtual int Rename(const std::string& from, const std::string& to) = 0;
  virtual int Unlink(const std::string& path) = 0;
  virtual int Stat(const std::string& path, struct stat& info) = 0;
  virtual int Lstat(const std::string& path, struct stat& info) = 0;
  // The target of a symbolic link; -1 on failure.
  virtual int ReadLink(const std::string& path, std::string& target) = 0;
  // Names in a directory; empty when it cannot be read.
  virtual std::vector<std::string> ListNames(const std::string& directory) = 0;
  virtual bool ProcessExists(pid_t pid) = 0;
  virtual pid_t ProcessId() = 0;
};

// The machine's system calls.
SaveCalls& PosixSaveCalls();

}  // namespace nvq
