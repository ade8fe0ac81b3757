/*
 * Writes files through a 64 KiB buffer over an open descriptor. PosixOutputFiles picks the open
 * flags, and Wrap turns the result into a buffered file or an error text. Bytes stay in buffer_
 * until a Write would overfill it, or until Flush or the destructor sends them on, so an error can
 * surface later than the Write that supplied the bytes.
 */
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "platform/output_file.h"

namespace nvq {
namespace {

class FdOutputFile final : public OutputFile {
 public:
  explicit FdOutputFile(int fd) : fd_(fd) { buffer_.reserve(kBufferSize); }
  ~FdOutputFile() override {
    // A destructor cannot report a failed write; a caller who needs to know calls Flush first.
    std::string ignored;
    Flush(ignored);
    ::close(fd_);
  }
  FdOutputFile(const FdOutputFile&) = delete;
  FdOutputFile& operator=(const FdOutputFile&) = delete;

  bool Write(std::string_view bytes, std::string& error) override {
    // With 60 KiB buffered and 10 KiB arriving, the 60 are written out and the 10 start a fresh
    // buffer.
    if (buffer_.size() + bytes.size() > kBufferSize && !Flush(error)) return false;
    // The buffer is empty by now, so writing a large block directly keeps the order of the bytes.
    if (bytes.size() >= kBufferSize) return WriteAll(bytes, error);
    buffer_.append(bytes);
    return true;
  }

  bool Flush(std::string& error) override {
    const bool ok = WriteAll(buffer_, error);
    // Emptied after a failure too: part of it may already be in the file, and another try would
    // repeat that part.
    buffer_.clear();
    return ok;
  }

 private:
  static constexpr std::size_t kBufferSize = 64 * 1024;

  bool WriteAll(std::string_view bytes, std::string& error) const {
    while (!bytes.empty()) {
      // write() may take only some of the bytes; the rest goes out in the next round.
      const ssize_t n = ::write(fd_, bytes.data(), bytes.size());
      if (n < 0) {
        if (errno == EINTR) continue;
        error = std::strerror(errno);
        return false;
      }
      bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
  }

  int fd_;
  std::string buffer_;
};

class PosixOutputFiles final : public OutputFiles {
 public:
  std::unique_ptr<OutputFile> CreateNew(const std::string& path, bool& exists,
                                        std::string& error) override {
    // O_EXCL together with O_CREAT also fails on a symbolic link, even a dangling one, so
    // O_NOFOLLOW is not needed here.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    exists = fd < 0 && errno == EEXIST;
    return Wrap(fd, error);
  }

  std::unique_ptr<OutputFile> CreateReplacing(const std::string& path,
                                              std::string& error) override {
    return Wrap(::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0644),
                error);
  }

  std::unique_ptr<OutputFile> OpenForAppending(const std::string& path,
                                               std::string& error) override {
    // O_APPEND moves to the current end before each write, even if the file has grown in the
    // meantime.
    return Wrap(::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_NOFOLLOW | O_CLOEXEC, 0644),
                error);
  }

 private:
  // A planted link would have the program write wherever it points (over another file, or a new
  // one elsewhere): the files are opened only under their own name.
  static std::unique_ptr<OutputFile> Wrap(int fd, std::string& error) {
    if (fd < 0) {
      error = errno == ELOOP ? std::string("a symbolic link; not followed") : std::strerror(errno);
      return nullptr;
    }
    return std::make_unique<FdOutputFile>(fd);
  }
};

}  // namespace

OutputFiles& RealOutputFiles() {
  static PosixOutputFiles files;
  return files;
}

}  // namespace nvq
