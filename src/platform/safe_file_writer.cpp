#include "platform/safe_file_writer.h"

#include <fcntl.h>

#include <cerrno>
#include <charconv>
#include <cstring>
#include <random>

namespace nvq {
namespace {

constexpr int kMaxLinkHops = 40;
constexpr std::size_t kWriteChunk = 1 << 16;
constexpr int kNameAttempts = 16;

std::string Reason() {
  return std::strerror(errno);
}

// "dir/" of "dir/name", "" of "name".
std::string DirectoryPart(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

std::string NamePart(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string DirectoryToOpen(const std::string& path) {
  const std::string dir = DirectoryPart(path);
  return dir.empty() ? std::string(".") : dir;
}

// The file that saving path replaces: path itself, or the end of its chain of symbolic links.
bool ResolveTarget(SaveCalls& calls, const std::string& path, std::string& target,
                   std::string& error) {
  std::string current = path;
  for (int hop = 0; hop < kMaxLinkHops; ++hop) {
    struct stat info {};
    if (calls.Lstat(current, info) != 0) {
      if (errno != ENOENT) {
        error = Reason();
        return false;
      }
      target = current;  // a new file, or a link whose target does not exist yet
      return true;
    }
    if (!S_ISLNK(info.st_mode)) {
      target = current;
      return true;
    }
    std::string link;
    if (calls.ReadLink(current, link) != 0) {
      error = Reason();
      return false;
    }
    current = !link.empty() && link.front() == '/' ? link : DirectoryPart(current) + link;
  }
  error = std::strerror(ELOOP);
  return false;
}

// The process id in a temporary name made by TemporaryName, or 0.
pid_t TemporaryOwner(std::string_view rest) {
  const std::size_t dash = rest.find('-');
  if (dash == std::string_view::npos || dash == 0) return 0;
  long pid = 0;
  const auto [end, status] = std::from_chars(rest.data(), rest.data() + dash, pid);
  if (status != std::errc() || end != rest.data() + dash || pid <= 0) return 0;
  return static_cast<pid_t>(pid);
}

// Temporary files of earlier saves of target whose program is gone (it was killed mid-save).
// Those of a program still running belong to a save in progress and are left alone.
void RemoveStaleTemporaries(SaveCalls& calls, const std::string& target) {
  const std::string prefix = TemporaryNamePrefix(NamePart(target));
  const std::string dir = DirectoryPart(target);
  for (const std::string& name : calls.ListNames(DirectoryToOpen(target))) {
    if (name.compare(0, prefix.size(), prefix) != 0) continue;
    const pid_t owner = TemporaryOwner(std::string_view(name).substr(prefix.size()));
    if (owner == 0) continue;
    if (owner == calls.ProcessId() || !calls.ProcessExists(owner)) calls.Unlink(dir + name);
  }
}

std::string TemporaryName(SaveCalls& calls, const std::string& target) {
  static std::mt19937 random{std::random_device{}()};
  return DirectoryPart(target) + TemporaryNamePrefix(NamePart(target)) +
         std::to_string(calls.ProcessId()) + "-" + std::to_string(random() % 1000000000U);
}

bool WriteAll(SaveCalls& calls, int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = calls.Write(fd, bytes.data(), std::min(bytes.size(), kWriteChunk));
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    if (n == 0) {
      errno = ENOSPC;
      return false;
    }
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

// Closes the file unless it was closed on purpose.
class OpenFile {
 public:
  OpenFile(SaveCalls& calls, int fd) : calls_(calls), fd_(fd) {}
  ~OpenFile() {
    if (fd_ >= 0) calls_.Close(fd_);
  }
  OpenFile(const OpenFile&) = delete;
  OpenFile& operator=(const OpenFile&) = delete;
  int fd() const { return fd_; }
  bool Close() {
    const int fd = fd_;
    fd_ = -1;
    return calls_.Close(fd) == 0;
  }

 private:
  SaveCalls& calls_;
  int fd_;
};

// What the new file takes over from the one it replaces.
struct OldFile {
  bool exists = false;
  struct stat info {};
};

bool TakeOver(SaveCalls& calls, int fd, const OldFile& old) {
  if (!old.exists) return true;
  // A group or owner the user may not give away stays the user's own; that is no failure.
  calls.Fchown(fd, old.info.st_uid, old.info.st_gid);
  return calls.Fchmod(fd, old.info.st_mode & 07777) == 0;
}

enum class Attempt { kDone, kFailed, kTryNamed };

// Writes bytes to a new file beside target and renames it over target. With unnamed, the file
// has no name until it is complete; kTryNamed says the file system cannot do that.
Attempt WriteAndReplace(SaveCalls& calls, const std::string& target, const OldFile& old,
                        std::string_view bytes, bool unnamed, std::string& error) {
  const mode_t mode = old.exists ? 0600 : 0666;
  std::string temp;
  int fd = -1;
  if (unnamed) {
    fd = calls.Open(DirectoryToOpen(target), O_TMPFILE | O_WRONLY | O_CLOEXEC, mode);
    if (fd < 0) return Attempt::kTryNamed;
  } else {
    for (int attempt = 0; attempt < kNameAttempts && fd < 0; ++attempt) {
      temp = TemporaryName(calls, target);
      fd = calls.Open(temp, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
      if (fd < 0 && errno != EEXIST) break;
    }
    if (fd < 0) {
      error = Reason();
      return Attempt::kFailed;
    }
  }
  OpenFile file(calls, fd);
  auto fail = [&] {
    error = Reason();
    if (!temp.empty()) calls.Unlink(temp);
    return Attempt::kFailed;
  };
  if (!TakeOver(calls, fd, old) || !WriteAll(calls, fd, bytes) || calls.Fsync(fd) != 0) {
    return fail();
  }
  if (unnamed) {
    for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
      temp = TemporaryName(calls, target);
      if (calls.LinkOpenFile(fd, temp) == 0) break;
      temp.clear();
      if (errno != EEXIST) return Attempt::kTryNamed;
    }
    if (temp.empty()) return fail();
  }
  if (!file.Close() || calls.Rename(temp, target) != 0) return fail();
  return Attempt::kDone;
}

bool SyncDirectory(SaveCalls& calls, const std::string& target, std::string& error) {
  const int fd = calls.Open(DirectoryToOpen(target), O_RDONLY | O_DIRECTORY | O_CLOEXEC, 0);
  bool ok = fd >= 0;
  if (ok) {
    OpenFile dir(calls, fd);
    ok = calls.Fsync(fd) == 0;
  }
  if (!ok)
    error = "the new content is in place, but its directory could not be synced (" + Reason() + ")";
  return ok;
}

}  // namespace

std::string TemporaryNamePrefix(const std::string& name) {
  return name + ".tmp";
}

bool WriteFileSafely(SaveCalls& calls, const std::string& path, std::string_view bytes,
                     std::string& error) {
  std::string target;
  if (!ResolveTarget(calls, path, target, error)) return false;
  OldFile old;
  if (calls.Stat(target, old.info) == 0) {
    old.exists = true;
    if (!S_ISREG(old.info.st_mode)) {
      error = "not a regular file";
      return false;
    }
  } else if (errno != ENOENT) {
    error = Reason();
    return false;
  }
  RemoveStaleTemporaries(calls, target);
  Attempt attempt = WriteAndReplace(calls, target, old, bytes, true, error);
  if (attempt == Attempt::kTryNamed)
    attempt = WriteAndReplace(calls, target, old, bytes, false, error);
  if (attempt != Attempt::kDone) return false;
  return SyncDirectory(calls, target, error);
}

}  // namespace nvq
