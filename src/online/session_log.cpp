/*
 * Writes a session's bytes to the first free numbered log. The file is created by the constructor
 * or by the first Write that has bytes, and later calls go to that one file. An error in creating,
 * writing or flushing ends up in Fail, after which the log stays shut and the reason waits for
 * TakeFailure.
 */
#include "online/session_log.h"

#include <cstdio>
#include <utility>

namespace nvq {

std::string SessionLog::FileName(int n) {
  char name[16];
  std::snprintf(name, sizeof name, "NVQL%04d.LOG", n);
  return name;
}

SessionLog::SessionLog(FileSystem& files, OutputFiles& output, const std::string& directory,
                       Creation creation)
    : files_(files), output_(output), directory_(directory) {
  if (creation == Creation::kOnFirstByte) {
    pending_ = true;
    return;
  }
  Create();
}

void SessionLog::Create() {
  // Cleared before the search, so that a failed creation is not tried again at the next byte.
  pending_ = false;
  for (int n = 0; n < kNames; ++n) {
    const std::string path = directory_ + FileName(n);
    if (files_.FileSize(path) || files_.IsDirectory(path)) continue;
    bool exists = false;
    std::string error;
    file_ = output_.CreateNew(path, exists, error);
    if (file_ != nullptr) {
      path_ = path;
      return;
    }
    // Another program took the name in the meantime: try the next one.
    if (exists) continue;
    // Any other error ends the search; the remaining names are not tried.
    Fail(path + ": " + error);
    return;
  }
  Fail("all names " + FileName(0) + " to " + FileName(kNames - 1) + " are taken");
}

void SessionLog::Write(std::string_view bytes) {
  if (bytes.empty()) return;
  if (pending_) Create();
  if (file_ == nullptr) return;
  std::string error;
  if (!file_->Write(bytes, error)) Fail(path_ + ": " + error);
}

void SessionLog::Flush() {
  if (file_ == nullptr) return;
  std::string error;
  if (!file_->Flush(error)) Fail(path_ + ": " + error);
}

void SessionLog::FlushWhole() {
  if (file_ == nullptr) return;
  std::string error;
  if (!file_->FlushWhole(error)) Fail(path_ + ": " + error);
}

void SessionLog::Fail(const std::string& reason) {
  // Without a file, later writes and flushes do nothing.
  file_.reset();
  if (!failure_) failure_ = reason;
}

std::optional<std::string> SessionLog::TakeFailure() {
  return std::exchange(failure_, std::nullopt);
}

}  // namespace nvq
