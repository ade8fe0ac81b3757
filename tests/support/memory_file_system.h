/*
 * Stands in for the disk with a map from path to contents, so that code reading through FileSystem
 * can be tested without real files. OpenForReading hands out a Source that refers to the map's
 * entry and to the open counter instead of copying them. The file system must therefore outlive
 * its sources, and an entry must stay in the map while one is open. Directory queries give fixed
 * answers.
 */
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "platform/file_system.h"

namespace nvq::test {

// Files held in memory. Reads hand out at most chunk bytes at a time, so that lines cross buffer
// boundaries; a file can be made to fail after a number of bytes or when rewound.
class MemoryFileSystem final : public FileSystem {
 public:
  struct File {
    std::string bytes;
    std::optional<std::size_t> failAfter;        // a read error once this many bytes were read
    std::optional<std::size_t> failAfterRewind;  // the same, only once the source was rewound
    bool failRewind = false;
  };

  std::map<std::string, File> files;
  // Copied into a source when it opens, so a change affects only sources opened later.
  std::size_t chunk = 1 << 16;
  int openSources = 0;  // sources not yet closed

  // Replaces only the bytes; failure settings already made for the path stay in force.
  void Add(const std::string& path, std::string bytes) { files[path].bytes = std::move(bytes); }

  std::unique_ptr<ByteSource> OpenForReading(const std::string& path) override {
    auto it = files.find(path);
    if (it == files.end()) return nullptr;
    return std::make_unique<Source>(it->second, chunk, openSources);
  }
  ReadStatus ReadWhole(const std::string& path, std::size_t limit, std::string& bytes) override {
    auto it = files.find(path);
    if (it == files.end()) return ReadStatus::kCannotOpen;
    // Any failAfter fails the whole read, even one beyond the end of the file, and bytes is left
    // untouched.
    if (it->second.failAfter) return ReadStatus::kReadError;
    if (it->second.bytes.size() > limit) return ReadStatus::kTooLarge;
    bytes = it->second.bytes;
    return ReadStatus::kOk;
  }
  bool WriteWholeAtomic(const std::string& path, std::string_view bytes, std::string&) override {
    files[path].bytes = std::string(bytes);
    return true;
  }
  std::optional<std::uint64_t> FileSize(const std::string& path) override {
    auto it = files.find(path);
    if (it == files.end()) return std::nullopt;
    return it->second.bytes.size();
  }
  bool IsDirectory(const std::string&) override { return false; }
  bool IsWritableDirectory(const std::string&) override { return false; }
  bool CreateDirectories(const std::string&) override { return false; }
  std::vector<DirectoryEntry> ListDirectory(const std::string&) override { return {}; }
  std::string CurrentDirectory() override { return "/work/"; }

 private:
  class Source final : public ByteSource {
   public:
    Source(const File& file, std::size_t chunk, int& open)
        : file_(file), chunk_(chunk), open_(open) {
      ++open_;
    }
    ~Source() override { --open_; }
    Source(const Source&) = delete;
    Source& operator=(const Source&) = delete;

    std::ptrdiff_t Read(char* buffer, std::size_t size) override {
      const std::optional<std::size_t> failAt = rewound_ ? file_.failAfterRewind : file_.failAfter;
      if (failAt && pos_ >= *failAt) return -1;
      std::size_t n = std::min({size, chunk_, file_.bytes.size() - pos_});
      // Stops short of the failure point, so the good bytes arrive first: with 10 bytes, chunk 4
      // and failAt 6, reads give 4, 2, then -1.
      if (failAt) n = std::min(n, *failAt - pos_);
      std::memcpy(buffer, file_.bytes.data() + pos_, n);
      pos_ += n;
      return static_cast<std::ptrdiff_t>(n);
    }
    bool SeekTo(std::uint64_t offset) override {
      // Clamped to the size, because Read's unsigned subtraction of pos_ would wrap past the end.
      pos_ = static_cast<std::size_t>(std::min<std::uint64_t>(offset, file_.bytes.size()));
      // Any seek counts as a rewind, whatever its offset and even when it reports failure.
      rewound_ = true;
      return !file_.failRewind;
    }
    std::optional<FileStamp> Stamp() const override {
      // The entry's address tells files of equal size apart; new bytes of the same length leave
      // the stamp unchanged.
      return FileStamp{file_.bytes.size(), 0, 0, reinterpret_cast<std::uintptr_t>(&file_)};
    }

   private:
    const File& file_;
    std::size_t chunk_;
    int& open_;
    std::size_t pos_ = 0;
    bool rewound_ = false;
  };
};

}  // namespace nvq::test
