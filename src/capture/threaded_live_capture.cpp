#include "capture/threaded_live_capture.h"

#include <system_error>

namespace nvq {

ThreadedLiveCapture::ThreadedLiveCapture(SectorStore& store, std::mutex* storeLock)
    : evaluator_(store), storeLock_(storeLock), wake_(OpenWakeSignal()) {
  try {
    if (storeLock_ != nullptr) storer_ = std::jthread([this] { StoreBatches(); });
    cutter_ = std::jthread([this] { CutLines(); });
    threaded_ = true;
  } catch (const std::system_error&) {
    // No thread to be had: the capture is done in Feed, as LiveCapture does it.
    const std::lock_guard lock(mutex_);
    quit_ = true;
    changed_.notify_all();
  }
}

ThreadedLiveCapture::~ThreadedLiveCapture() {
  Finish();
}

bool ThreadedLiveCapture::HasRoom() const {
  const std::lock_guard lock(mutex_);
  return wake_ == nullptr || runBytes_ < kQueueBytes;
}

void ThreadedLiveCapture::Feed(std::string_view bytes) {
  if (bytes.empty() || finished_) return;
  if (!threaded_) {
    CaptureHere(bytes, false);
    return;
  }
  Run run;
  // The line builder reads a little beyond each piece.
  run.bytes.reserve(bytes.size() + kCopyBlock);
  run.bytes.assign(bytes);
  run.bytes.resize(bytes.size() + kCopyBlock);
  run.size = bytes.size();
  std::unique_lock lock(mutex_);
  while (runBytes_ >= kQueueBytes) {
    if (storeLock_ == nullptr && !batches_.empty()) {
      // The lines cut are stored here, or the capture thread would wait for room as well.
      lock.unlock();
      StoreLines();
      lock.lock();
      continue;
    }
    changed_.wait(lock);
  }
  runBytes_ += run.size;
  fed_ += run.size;
  runs_.push_back(std::move(run));
  changed_.notify_all();
}

void ThreadedLiveCapture::StoreLines() {
  if (storeLock_ != nullptr || !threaded_) return;
  std::deque<LineBatch> ready;
  {
    const std::lock_guard lock(mutex_);
    ready.swap(batches_);
    batchBytes_ = 0;
    changed_.notify_all();
  }
  for (const LineBatch& batch : ready) Store(batch);
  const std::lock_guard lock(mutex_);
  for (const LineBatch& batch : ready) Stored(batch);
}

void ThreadedLiveCapture::Drain() {
  if (!threaded_) return;
  for (;;) {
    StoreLines();
    std::unique_lock lock(mutex_);
    if (stored_ == fed_) return;
    changed_.wait(
        lock, [this] { return stored_ == fed_ || (storeLock_ == nullptr && !batches_.empty()); });
  }
}

void ThreadedLiveCapture::Finish() {
  if (finished_) return;
  finished_ = true;
  if (!threaded_) {
    CaptureHere({}, true);
    return;
  }
  {
    // The end of the stream goes in whatever the queue holds: it carries no bytes.
    const std::lock_guard lock(mutex_);
    Run end;
    end.bytes.resize(kCopyBlock);
    end.last = true;
    runs_.push_back(std::move(end));
    changed_.notify_all();
  }
  for (;;) {
    StoreLines();
    std::unique_lock lock(mutex_);
    if (ended_) break;
    changed_.wait(lock, [this] { return ended_ || (storeLock_ == nullptr && !batches_.empty()); });
  }
  cutter_.join();
  if (storer_.joinable()) storer_.join();
}

std::uint64_t ThreadedLiveCapture::BytesStored() const {
  const std::lock_guard lock(mutex_);
  return stored_;
}

void ThreadedLiveCapture::CutLines() {
  for (;;) {
    Run run;
    {
      std::unique_lock lock(mutex_);
      changed_.wait(lock, [this] { return !runs_.empty() || quit_; });
      if (runs_.empty()) return;
      run = std::move(runs_.front());
      runs_.pop_front();
      const bool wasFull = runBytes_ >= kQueueBytes;
      runBytes_ -= run.size;
      if (wasFull && runBytes_ < kQueueBytes) Raise();
      changed_.notify_all();
    }
    LineBatch batch;
    const auto take = [&batch](std::string_view line) {
      batch.text += line;
      batch.ends.push_back(static_cast<std::uint32_t>(batch.text.size()));
    };
    lines_.FeedPadded(run.bytes.data(), run.size, take);
    if (run.last) lines_.Finish(take);
    batch.streamBytes = run.size;
    batch.last = run.last;
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [this] { return batchBytes_ < kQueueBytes || quit_; });
    if (quit_) return;
    if (storeLock_ == nullptr && batches_.empty()) Raise();
    batchBytes_ += batch.Size();
    batches_.push_back(std::move(batch));
    changed_.notify_all();
    if (run.last) return;
  }
}

void ThreadedLiveCapture::StoreBatches() {
  for (;;) {
    LineBatch batch;
    {
      std::unique_lock lock(mutex_);
      changed_.wait(lock, [this] { return !batches_.empty() || quit_; });
      if (batches_.empty()) return;
      batch = std::move(batches_.front());
      batches_.pop_front();
      batchBytes_ -= batch.Size();
      changed_.notify_all();
    }
    {
      const std::lock_guard store(*storeLock_);
      Store(batch);
    }
    const std::lock_guard lock(mutex_);
    Stored(batch);
    if (stored_ == fed_) Raise();
    if (batch.last) return;
  }
}

void ThreadedLiveCapture::Store(const LineBatch& batch) {
  std::uint32_t begin = 0;
  for (const std::uint32_t end : batch.ends) {
    evaluator_.Take(std::string_view(batch.text).substr(begin, end - begin));
    begin = end;
  }
  if (batch.last) evaluator_.Finish();
}

void ThreadedLiveCapture::Stored(const LineBatch& batch) {
  stored_ += batch.streamBytes;
  if (batch.last) ended_ = true;
  changed_.notify_all();
}

void ThreadedLiveCapture::CaptureHere(std::string_view bytes, bool last) {
  std::unique_lock<std::mutex> store;
  if (storeLock_ != nullptr) store = std::unique_lock(*storeLock_);
  const auto take = [this](std::string_view line) { evaluator_.Take(line); };
  padded_.assign(bytes);
  padded_.resize(bytes.size() + kCopyBlock);
  lines_.FeedPadded(padded_.data(), bytes.size(), take);
  if (last) {
    lines_.Finish(take);
    evaluator_.Finish();
  }
  const std::lock_guard lock(mutex_);
  fed_ += bytes.size();
  stored_ += bytes.size();
}

void ThreadedLiveCapture::Raise() {
  if (wake_) wake_->Raise();
}

}  // namespace nvq
