#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace nvq {

// A file opened for reading as a byte stream.
class ByteSource {
 public:
  virtual ~ByteSource() = default;
  // Reads up to size bytes; 0 at the end of the file, -1 on a read error.
  virtual std::ptrdiff_t Read(char* buffer, std::size_t size) = 0;
  // Back to the first byte; false on failure.
  virtual bool Rewind() = 0;
};

enum class ReadStatus { kOk, kCannotOpen, kReadError };

struct DirectoryEntry {
  std::string name;
  bool isDirectory = false;
};

// Every file operation of the program goes through this interface, so that tests can replace it.
class FileSystem {
 public:
  virtual ~FileSystem() = default;

  virtual std::unique_ptr<ByteSource> OpenForReading(const std::string& path) = 0;
  // The whole file; status tells why it failed.
  virtual ReadStatus ReadWhole(const std::string& path, std::string& bytes) = 0;
  // Writes a temporary file beside path and renames it into place, so that path holds either
  // its old content or all of bytes. On failure returns false and says why in error.
  virtual bool WriteWholeAtomic(const std::string& path, std::string_view bytes,
                                std::string& error) = 0;
  virtual std::optional<std::uint64_t> FileSize(const std::string& path) = 0;
  virtual bool IsDirectory(const std::string& path) = 0;
  virtual bool IsWritableDirectory(const std::string& path) = 0;
  virtual bool CreateDirectories(const std::string& path) = 0;
  // Entries of a directory, without "." and ".."; empty when it cannot be read.
  virtual std::vector<DirectoryEntry> ListDirectory(const std::string& path) = 0;
  virtual std::string CurrentDirectory() = 0;
  // Why path cannot be opened for reading, in the system's words ("No such file or
  // directory"). A file system that cannot tell gives a plain phrase.
  virtual std::string WhyCannotOpen(const std::string& path);
};

// The real file system of this machine. Stateless, shared by the whole program.
FileSystem& RealFileSystem();

}  // namespace nvq
