#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace nvq {

// Size, modification time and identity of a file: when any of them differs, the file was changed
// or replaced.
struct FileStamp {
  std::uint64_t size = 0;
  std::int64_t modifiedNs = 0;
  std::uint64_t device = 0;
  std::uint64_t inode = 0;
  bool operator==(const FileStamp&) const = default;
};

// A file opened for reading as a byte stream.
class ByteSource {
 public:
  virtual ~ByteSource() = default;
  // Reads up to size bytes; 0 at the end of the file, -1 on a read error.
  virtual std::ptrdiff_t Read(char* buffer, std::size_t size) = 0;
  // On to the byte offset bytes into the file (beyond its end: at the end); false on failure.
  [[nodiscard]] virtual bool SeekTo(std::uint64_t offset) = 0;
  // Back to the first byte; false on failure.
  [[nodiscard]] bool Rewind() { return SeekTo(0); }
  // The stamp of the file this stream reads, whatever its name leads to now; nullopt when the
  // stream cannot tell (a pipe, or a file system that keeps none).
  virtual std::optional<FileStamp> Stamp() const { return std::nullopt; }
};

// An advisory lock against other programs, held as long as the object lives.
class FileLock {
 public:
  virtual ~FileLock() = default;
};

enum class LockStatus { kLocked, kBusy, kFailed };

struct LockAttempt {
  LockStatus status = LockStatus::kFailed;
  std::unique_ptr<FileLock> lock;  // with kLocked
  std::string error;               // with kFailed: why
};

enum class ReadStatus { kOk, kCannotOpen, kReadError, kTooLarge };

struct DirectoryEntry {
  std::string name;
  bool isDirectory = false;
};

// Every file operation of the program goes through this interface, so that tests can replace it.
class FileSystem {
 public:
  virtual ~FileSystem() = default;

  virtual std::unique_ptr<ByteSource> OpenForReading(const std::string& path) = 0;
  // The whole file, if it holds at most limit bytes (kTooLarge otherwise, which reads no more
  // than limit + 1 of them: a device or a huge file cannot exhaust the memory); status tells why
  // it failed.
  [[nodiscard]] virtual ReadStatus ReadWhole(const std::string& path, std::size_t limit,
                                             std::string& bytes) = 0;
  // Replaces the file at path so that it holds either its old content or all of bytes, whenever
  // the program stops; a symbolic link is saved through, the old file's permissions are kept.
  // On failure returns false and says why in error.
  [[nodiscard]] virtual bool WriteWholeAtomic(const std::string& path, std::string_view bytes,
                                              std::string& error) = 0;
  virtual std::optional<std::uint64_t> FileSize(const std::string& path) = 0;
  virtual bool IsDirectory(const std::string& path) = 0;
  virtual bool IsWritableDirectory(const std::string& path) = 0;
  // False when path is not a directory afterwards.
  [[nodiscard]] virtual bool CreateDirectories(const std::string& path) = 0;
  // Entries of a directory, without "." and ".."; empty when it cannot be read.
  virtual std::vector<DirectoryEntry> ListDirectory(const std::string& path) = 0;
  virtual std::string CurrentDirectory() = 0;
  // Why path cannot be opened for reading, in the system's words ("No such file or
  // directory"). A file system that cannot tell gives a plain phrase.
  virtual std::string WhyCannotOpen(const std::string& path);

  // The stamp of the file at path, symbolic links followed; none when there is no such file.
  virtual std::optional<FileStamp> Stamp(const std::string& /*path*/) { return std::nullopt; }
  // Tries once, without waiting, to lock the file at path against other programs that lock it;
  // while there is no such file, its name is locked. A file system of a test, which no other
  // program sees, grants every lock.
  virtual LockAttempt TryLock(const std::string& /*path*/) {
    return LockAttempt{LockStatus::kLocked, std::make_unique<FileLock>(), {}};
  }
};

// The real file system of this machine. Stateless, shared by the whole program.
FileSystem& RealFileSystem();

class SaveCalls;
// The machine's file system, saving through the given system calls (which tests make fail).
std::unique_ptr<FileSystem> MakePosixFileSystem(SaveCalls& calls);

}  // namespace nvq
