#pragma once

#include <functional>
#include <string>

#include "platform/file_system.h"

namespace nvq::test {

// The real file system with a hook that runs whenever a file is read or written whole, so that
// a test can look at the screen in the middle of an operation, or make a write fail.
class SpyFileSystem final : public FileSystem {
 public:
  std::function<void(const std::string& path)> onAccess;
  // Runs after a file was opened for reading, before the caller reads it.
  std::function<void(const std::string& path)> onOpened;
  bool failWrites = false;

  std::unique_ptr<ByteSource> OpenForReading(const std::string& path) override {
    std::unique_ptr<ByteSource> source = real_.OpenForReading(path);
    if (source && onOpened) onOpened(path);
    return source;
  }
  ReadStatus ReadWhole(const std::string& path, std::size_t limit, std::string& bytes) override {
    if (onAccess) onAccess(path);
    return real_.ReadWhole(path, limit, bytes);
  }
  bool WriteWholeAtomic(const std::string& path, std::string_view bytes,
                        std::string& error) override {
    if (onAccess) onAccess(path);
    if (failWrites) {
      error = "No space left on device";
      return false;
    }
    return real_.WriteWholeAtomic(path, bytes, error);
  }
  std::optional<std::uint64_t> FileSize(const std::string& path) override {
    return real_.FileSize(path);
  }
  bool IsDirectory(const std::string& path) override { return real_.IsDirectory(path); }
  bool IsWritableDirectory(const std::string& path) override {
    return real_.IsWritableDirectory(path);
  }
  bool CreateDirectories(const std::string& path) override { return real_.CreateDirectories(path); }
  std::vector<DirectoryEntry> ListDirectory(const std::string& path) override {
    return real_.ListDirectory(path);
  }
  std::string CurrentDirectory() override { return real_.CurrentDirectory(); }
  std::string WhyCannotOpen(const std::string& path) override { return real_.WhyCannotOpen(path); }
  std::optional<FileStamp> Stamp(const std::string& path) override { return real_.Stamp(path); }
  LockAttempt TryLock(const std::string& path) override { return real_.TryLock(path); }

 private:
  FileSystem& real_ = RealFileSystem();
};

}  // namespace nvq::test
