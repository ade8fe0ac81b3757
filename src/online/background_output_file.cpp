/*
 * Puts a queue and one writer thread between callers and a file. Write appends to queued_ under
 * mutex_; WriteWaiting swaps the whole queue out and does the file work without the lock, so
 * callers can go on queueing meanwhile. An error is kept in failure_, which ends the thread and is
 * handed to later calls.
 */
#include "online/background_output_file.h"

#include <system_error>
#include <utility>

namespace nvq {
namespace {

std::unique_ptr<OutputFile> InBackground(std::unique_ptr<OutputFile> file) {
  if (file == nullptr) return nullptr;
  return std::make_unique<BackgroundOutputFile>(std::move(file));
}

}  // namespace

BackgroundOutputFile::BackgroundOutputFile(std::unique_ptr<OutputFile> file)
    : file_(std::move(file)) {
  try {
    // The thread starts in the body, once every member it uses is initialised; threaded_ stays
    // false if the start throws.
    thread_ = std::jthread([this] { WriteWaiting(); });
    threaded_ = true;
  } catch (const std::system_error&) {
    // No thread to be had: the writes go to the system at once.
  }
}

BackgroundOutputFile::~BackgroundOutputFile() {
  if (!threaded_) return;
  {
    const std::lock_guard lock(mutex_);
    // Set under the lock so that the thread cannot miss it between testing its condition and going
    // to sleep.
    ending_ = true;
  }
  waiting_.notify_one();
  thread_.join();
}

bool BackgroundOutputFile::Write(std::string_view bytes, std::string& error) {
  if (!threaded_) return file_->Write(bytes, error) && file_->Flush(error);
  std::unique_lock lock(mutex_);
  // The size is tested before the append, so a piece is taken whole even if it carries the queue
  // past kQueueBytes. A failure also ends the wait.
  room_.wait(lock, [this] { return queued_.size() < kQueueBytes || failure_; });
  if (failure_) {
    error = *failure_;
    return false;
  }
  // The thread is woken for a good run of bytes or by Flush, not for each piece.
  const bool wake = queued_.size() < kWakeBytes && queued_.size() + bytes.size() >= kWakeBytes;
  queued_.append(bytes);
  lock.unlock();
  if (wake) waiting_.notify_one();
  return true;
}

bool BackgroundOutputFile::Flush(std::string& error) {
  if (!threaded_) return file_->Flush(error);
  std::unique_lock lock(mutex_);
  if (failure_) {
    error = *failure_;
    return false;
  }
  const bool wake = !queued_.empty();
  lock.unlock();
  if (wake) waiting_.notify_one();
  return true;
}

bool BackgroundOutputFile::FlushWhole(std::string& error) {
  if (!threaded_) return file_->Flush(error);
  std::unique_lock lock(mutex_);
  waiting_.notify_one();
  // Past the bound the bytes are still on their way, not lost: that is no failure.
  written_.wait_for(lock, kWholeWait,
                    [this] { return (queued_.empty() && !writing_) || failure_.has_value(); });
  if (failure_) {
    error = *failure_;
    return false;
  }
  return true;
}

void BackgroundOutputFile::WriteWaiting() {
  std::string writing;
  for (;;) {
    {
      std::unique_lock lock(mutex_);
      waiting_.wait(lock, [this] { return !queued_.empty() || ending_; });
      // An empty queue here means the file is ending; bytes still queued at the end are written
      // first.
      if (queued_.empty()) return;
      writing.swap(queued_);
      // The swap leaves the queue empty, so writing_ tells FlushWhole that bytes are still on
      // their way.
      writing_ = true;
    }
    room_.notify_one();
    std::string error;
    const bool written = file_->Write(writing, error) && file_->Flush(error);
    writing.clear();
    {
      const std::lock_guard lock(mutex_);
      writing_ = false;
      if (!written) {
        failure_ = error;
        queued_.clear();
      }
    }
    written_.notify_all();
    if (!written) {
      // A caller may have filled the queue again and be waiting for room; with the thread gone,
      // nothing else would wake it.
      room_.notify_one();
      return;
    }
  }
}

std::unique_ptr<OutputFile> BackgroundOutputFiles::CreateNew(const std::string& path, bool& exists,
                                                             std::string& error) {
  return InBackground(files_.CreateNew(path, exists, error));
}

std::unique_ptr<OutputFile> BackgroundOutputFiles::CreateReplacing(const std::string& path,
                                                                   std::string& error) {
  return InBackground(files_.CreateReplacing(path, error));
}

std::unique_ptr<OutputFile> BackgroundOutputFiles::OpenForAppending(const std::string& path,
                                                                    std::string& error) {
  return InBackground(files_.OpenForAppending(path, error));
}

}  // namespace nvq
