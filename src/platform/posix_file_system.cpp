/*
 * Reads, saves, lists and locks files with POSIX calls. Reading goes through a stream that owns
 * its descriptor, which OpenForReading hands out and ReadWhole drains; saving is passed to
 * WriteFileSafely with the SaveCalls the object was built with. Stamps taken from an open stream
 * and from a path use the same stat fields, so comparing them shows whether a name still leads to
 * the file that was opened. Locks are flock() locks tied to an open descriptor, which the returned
 * object owns.
 */
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <limits>

#include "platform/file_system.h"
#include "platform/safe_file_writer.h"

namespace nvq {
namespace {

// Sole owner of fd_: a copy would close the same number a second time, perhaps after it was given
// to another file.
class FdSource final : public ByteSource {
 public:
  explicit FdSource(int fd) : fd_(fd) {}
  ~FdSource() override { ::close(fd_); }
  FdSource(const FdSource&) = delete;
  FdSource& operator=(const FdSource&) = delete;

  std::ptrdiff_t Read(char* buffer, std::size_t size) override {
    for (;;) {
      const ssize_t n = ::read(fd_, buffer, size);
      if (n >= 0) return n;
      // Only a call interrupted by a signal is repeated. A short count is passed on as it is, so a
      // caller reads on until it gets 0.
      if (errno != EINTR) return -1;
    }
  }
  bool SeekTo(std::uint64_t offset) override {
    // off_t is signed, so a larger offset would not survive the cast below.
    if (offset > static_cast<std::uint64_t>(std::numeric_limits<off_t>::max())) return false;
    const auto to = static_cast<off_t>(offset);
    // lseek() accepts a position beyond the end, where the next read returns 0. On a pipe it gives
    // -1, which cannot equal to.
    return ::lseek(fd_, to, SEEK_SET) == to;
  }
  std::optional<FileStamp> Stamp() const override {
    struct stat info {};
    if (::fstat(fd_, &info) != 0 || !S_ISREG(info.st_mode)) return std::nullopt;
    // Seconds and nanoseconds become one count: 2 s and 5 ns give 2000000005.
    return FileStamp{
        static_cast<std::uint64_t>(info.st_size),
        static_cast<std::int64_t>(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec,
        static_cast<std::uint64_t>(info.st_dev), static_cast<std::uint64_t>(info.st_ino)};
  }

 private:
  int fd_;
};

// The lock lives as long as the descriptor stays open; nothing is read through it.
class FdLock final : public FileLock {
 public:
  explicit FdLock(int fd) : fd_(fd) {}
  ~FdLock() override { ::close(fd_); }  // closing the last descriptor releases the lock
  FdLock(const FdLock&) = delete;
  FdLock& operator=(const FdLock&) = delete;

 private:
  int fd_;
};

// Inode numbers are unique only within one device, so both fields have to match.
bool SameFile(const struct stat& a, const struct stat& b) {
  return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// "a.txt" gives ".", "/a.txt" gives "/" and "dir/a.txt" gives "dir".
std::string ParentDirectory(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

class PosixFileSystem final : public FileSystem {
 public:
  explicit PosixFileSystem(SaveCalls& calls) : calls_(calls) {}

  std::unique_ptr<ByteSource> OpenForReading(const std::string& path) override {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return nullptr;
    struct stat info {};
    // open() for reading succeeds on a directory, and the error would only show at the first read;
    // refusing it here makes it count as not openable.
    if (::fstat(fd, &info) != 0 || S_ISDIR(info.st_mode)) {
      ::close(fd);
      return nullptr;
    }
    return std::make_unique<FdSource>(fd);
  }

  // When the file cannot be opened, bytes keeps its old content; after a read error it holds the
  // part read so far.
  ReadStatus ReadWhole(const std::string& path, std::size_t limit, std::string& bytes) override {
    auto source = OpenForReading(path);
    if (!source) return ReadStatus::kCannotOpen;
    bytes.clear();
    char buffer[65536];
    // With a limit of 10 and 8 bytes held, the next read asks for at most 3; if all 3 come, the
    // total of 11 ends in kTooLarge.
    for (;;) {
      // One byte beyond the limit tells a file that holds more.
      const std::size_t wanted = std::min(sizeof buffer, limit + 1 - bytes.size());
      const std::ptrdiff_t n = source->Read(buffer, wanted);
      if (n < 0) return ReadStatus::kReadError;
      if (n == 0) return ReadStatus::kOk;
      bytes.append(buffer, static_cast<std::size_t>(n));
      if (bytes.size() > limit) {
        // Cleared so that no caller takes the first part of a large file for the whole.
        bytes.clear();
        return ReadStatus::kTooLarge;
      }
    }
  }

  bool WriteWholeAtomic(const std::string& path, std::string_view bytes,
                        std::string& error) override {
    return WriteFileSafely(calls_, path, bytes, error);
  }

  std::string WhyCannotOpen(const std::string& path) override {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return std::strerror(errno);
    struct stat info {};
    // A directory opens without an error although OpenForReading refuses it, so errno holds no
    // reason and EISDIR supplies one.
    const bool directory = ::fstat(fd, &info) == 0 && S_ISDIR(info.st_mode);
    ::close(fd);
    return directory ? std::strerror(EISDIR) : "cannot be opened";
  }

  std::optional<std::uint64_t> FileSize(const std::string& path) override {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) return std::nullopt;
    return static_cast<std::uint64_t>(info.st_size);
  }

  bool IsDirectory(const std::string& path) override {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
  }

  bool IsWritableDirectory(const std::string& path) override {
    // Creating an entry in a directory takes search permission as well as write permission, hence
    // X_OK.
    return IsDirectory(path) && ::access(path.c_str(), W_OK | X_OK) == 0;
  }

  bool CreateDirectories(const std::string& path) override {
    std::error_code ec;
    std::filesystem::create_directories(path, ec);
    // The error code is ignored on purpose: what counts is that a directory is there now, whoever
    // made it.
    return IsDirectory(path);
  }

  std::vector<DirectoryEntry> ListDirectory(const std::string& path) override {
    std::vector<DirectoryEntry> entries;
    DIR* dir = ::opendir(path.c_str());
    if (dir == nullptr) return entries;
    while (const dirent* entry = ::readdir(dir)) {
      const std::string name = entry->d_name;
      if (name == "." || name == "..") continue;
      std::string full = path;
      if (!full.empty() && full.back() != '/') full += '/';
      // IsDirectory follows symbolic links, so a link to a directory is listed as a directory and
      // a dangling link as a plain entry.
      entries.push_back({name, IsDirectory(full + name)});
    }
    ::closedir(dir);
    return entries;
  }

  std::string CurrentDirectory() override {
    std::error_code ec;
    std::string dir = std::filesystem::current_path(ec).string();
    // The result ends in a slash, so a file name can be appended directly.
    if (dir.empty() || dir.back() != '/') dir += '/';
    return dir;
  }

  std::optional<FileStamp> Stamp(const std::string& path) override {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) return std::nullopt;
    return FileStamp{
        static_cast<std::uint64_t>(info.st_size),
        static_cast<std::int64_t>(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec,
        static_cast<std::uint64_t>(info.st_dev), static_cast<std::uint64_t>(info.st_ino)};
  }

  // A save replaces the file by a new one, so a lock on the old file would not stop a program
  // that opens the name afterwards: the lock only counts once the name still leads to the locked
  // file. A name without a file locks its directory until the file exists.
  LockAttempt TryLock(const std::string& path) override {
    // Bounds the retries when the file keeps being replaced between the look at its name and the
    // lock.
    constexpr int kAttempts = 8;
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
      struct stat named {};
      const bool exists = ::stat(path.c_str(), &named) == 0;
      if (!exists && errno != ENOENT) return Failed();
      const std::string lockPath = exists ? path : ParentDirectory(path);
      // O_NONBLOCK keeps the open from waiting on a FIFO that has no writer, and O_NOCTTY keeps a
      // terminal device from becoming the controlling terminal. Read access is enough for flock(),
      // and a directory cannot be opened for more.
      const int fd = ::open(lockPath.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
      if (fd < 0) {
        if (exists && errno == ENOENT) continue;  // replaced meanwhile
        // No directory: no program can be writing the file, and saving it will fail.
        if (!exists && (errno == ENOENT || errno == ENOTDIR)) {
          return LockAttempt{LockStatus::kLocked, std::make_unique<FileLock>(), {}};
        }
        return Failed();
      }
      // The object takes over fd before flock() is tried, so each way out of this round either
      // closes it or hands it to the caller.
      auto lock = std::make_unique<FdLock>(fd);
      if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        if (errno == EWOULDBLOCK) return LockAttempt{LockStatus::kBusy, nullptr, {}};
        return Failed();
      }
      struct stat locked {};
      struct stat now {};
      const bool stillThere = ::stat(path.c_str(), &now) == 0;
      // If a save swaps inode 10 for 11 before the lock is taken, locked shows 10 and now shows
      // 11: the lock is dropped at the end of this round, and the next one locks 11.
      if (exists ? stillThere && ::fstat(fd, &locked) == 0 && SameFile(locked, now)
                 : !stillThere && errno == ENOENT) {
        return LockAttempt{LockStatus::kLocked, std::move(lock), {}};
      }
    }
    // Failed() takes its text from errno, which after the last round need not hold an error that
    // fits.
    errno = EAGAIN;
    return Failed();
  }

 private:
  // Call it straight after the failing call, before anything else can change errno.
  static LockAttempt Failed() {
    return LockAttempt{LockStatus::kFailed, nullptr, std::strerror(errno)};
  }

  // Only a reference: the SaveCalls object has to outlive this file system.
  SaveCalls& calls_;
};

}  // namespace

FileSystem& RealFileSystem() {
  static PosixFileSystem fileSystem(PosixSaveCalls());
  return fileSystem;
}

std::unique_ptr<FileSystem> MakePosixFileSystem(SaveCalls& calls) {
  return std::make_unique<PosixFileSystem>(calls);
}

}  // namespace nvq
