/*
 * Moves stream bytes through two bounded stages. Feed packs whole lines into numbered runs and
 * deals them in turn to the cutter threads; each run comes back as a batch of lines in a map
 * ordered by run number, from which batches go to the evaluator strictly in that order. mutex_
 * guards the queues and counters but is not held while lines are cut or stored. The last run ends
 * everything: once its batch is stored, quit_ releases the waiting threads and Finish joins them.
 */
#include "capture/threaded_live_capture.h"

#include <system_error>

namespace nvq {

ThreadedLiveCapture::ThreadedLiveCapture(SectorStore& store, std::mutex* storeLock)
    : evaluator_(store), storeLock_(storeLock), wake_(OpenWakeSignal()) {
  try {
    if (storeLock_ != nullptr) storer_ = std::jthread([this] { StoreBatches(); });
    for (std::size_t i = 0; i < cutters_.size(); ++i) {
      cutterThreads_[i] = std::jthread([this, i] { CutLines(cutters_[i]); });
    }
    threaded_ = true;
  } catch (const std::system_error&) {
    // No thread to be had: the capture is done in Feed, as LiveCapture does it.
    const std::lock_guard lock(mutex_);
    // Threads that did start wake, find nothing queued and return. threaded_ stays false, so no
    // run is queued later and cutters_[0].lines is free for CaptureHere.
    quit_ = true;
    WakeAll();
  }
}

ThreadedLiveCapture::~ThreadedLiveCapture() {
  // With a storeLock the caller must not hold it here, as the remaining lines are stored under it.
  Finish();
}

bool ThreadedLiveCapture::HasRoom() const {
  return wake_ == nullptr || runBytes_.load() < kQueueBytes;
}

void ThreadedLiveCapture::Feed(std::string_view bytes) {
  if (bytes.empty() || finished_) return;
  if (!threaded_) {
    CaptureHere(bytes, false);
    return;
  }
  const std::size_t lf = bytes.rfind('\n');
  if (lf == std::string_view::npos) {
    carry_ += bytes;
    if (carry_.size() < kCarryBytes) return;
  }
  // With "ab" carried over and "c\nde" fed, lf is 1 and whole is 2: the run is "abc\n" and "de"
  // becomes the new carry. Without an LF, whole is 0 and the run is the carry alone, which already
  // holds the new bytes.
  const std::size_t whole = lf == std::string_view::npos ? 0 : lf + 1;
  Run run;
  // The line builder reads a little beyond each piece.
  run.bytes.reserve(carry_.size() + whole + kCopyBlock);
  run.bytes = carry_;
  run.bytes += bytes.substr(0, whole);
  run.size = run.bytes.size();
  run.bytes.resize(run.size + kCopyBlock);
  if (lf == std::string_view::npos) {
    carry_.clear();
  } else {
    carry_.assign(bytes.substr(whole));
  }
  Queue(std::move(run), lf == std::string_view::npos);
}

void ThreadedLiveCapture::Queue(Run run, bool open) {
  Cutter& cutter = cutters_[static_cast<std::size_t>(nextCutter_)];
  // After an open run the turn stays where it is, since only this cutter's splitter has seen the
  // start of the line.
  if (!open) nextCutter_ = (nextCutter_ + 1) % kCutters;
  run.number = runsQueued_++;
  std::unique_lock lock(mutex_);
  // Room is tested before the run is added, so runBytes_ can pass kQueueBytes by one run. The last
  // run never waits.
  while (runBytes_ >= kQueueBytes && !run.last) {
    if (storeLock_ == nullptr && NextCut()) {
      // The lines cut are stored here, or the cutters would wait for room as well.
      lock.unlock();
      StoreLines();
      lock.lock();
      continue;
    }
    ownerWake_.wait(lock);
  }
  runBytes_ += run.size;
  fed_ += run.size;
  // A cutter is woken for a good run of bytes or by Flush, not for each piece; a full queue
  // wakes every cutter, as the owner feeds nothing more until there is room and a cutter left
  // asleep could hold the run that the storing waits for.
  const bool wake =
      run.last || (cutter.queuedBytes < kWakeBytes && cutter.queuedBytes + run.size >= kWakeBytes);
  cutter.queuedBytes += run.size;
  cutter.runs.push_back(std::move(run));
  if (runBytes_ >= kQueueBytes) {
    for (Cutter& each : cutters_) each.wake.notify_one();
  } else if (wake) {
    cutter.wake.notify_one();
  }
}

void ThreadedLiveCapture::StoreLines() {
  if (storeLock_ != nullptr || !threaded_) return;
  std::vector<LineBatch> ready;
  {
    const std::lock_guard lock(mutex_);
    ready = TakeNextCut();
  }
  // The lock is let go while storing so that the cutters can go on handing over batches. The count
  // follows afterwards, so stored_ equal to fed_ means the lines are really in the store.
  for (const LineBatch& batch : ready) Store(batch);
  const std::lock_guard lock(mutex_);
  for (const LineBatch& batch : ready) Stored(batch);
}

std::vector<ThreadedLiveCapture::LineBatch> ThreadedLiveCapture::TakeNextCut() {
  std::vector<LineBatch> ready;
  // With batches 4, 5 and 7 cut and nextToStore_ at 4, this takes 4 and 5 and leaves 7 until 6
  // arrives.
  while (NextCut()) {
    auto next = cut_.begin();
    cutBytes_ -= next->second.Size();
    ready.push_back(std::move(next->second));
    cut_.erase(next);
    ++nextToStore_;
  }
  if (!ready.empty()) roomWake_.notify_all();
  return ready;
}

void ThreadedLiveCapture::Flush() {
  if (!threaded_) return;
  const std::lock_guard lock(mutex_);
  for (Cutter& cutter : cutters_) cutter.wake.notify_one();
}

void ThreadedLiveCapture::Drain() {
  if (!threaded_) return;
  // A run below kWakeBytes may lie with a sleeping cutter, so without this the wait below might
  // not end.
  Flush();
  for (;;) {
    StoreLines();
    std::unique_lock lock(mutex_);
    if (stored_ == fed_) return;
    ownerWake_.wait(lock,
                    [this] { return stored_ == fed_ || (storeLock_ == nullptr && NextCut()); });
  }
}

void ThreadedLiveCapture::Finish() {
  if (finished_) return;
  finished_ = true;
  if (!threaded_) {
    CaptureHere({}, true);
    return;
  }
  // The line still open goes to the cutter that has its beginning.
  Run end;
  end.bytes = std::move(carry_);
  end.size = end.bytes.size();
  end.bytes.resize(end.size + kCopyBlock);
  end.last = true;
  // Queued even when no bytes are left, because the last mark is what ends the evaluation and the
  // threads.
  Queue(std::move(end), false);
  Flush();
  for (;;) {
    StoreLines();
    std::unique_lock lock(mutex_);
    // Leaving the loop releases mutex_, which the cutters need to see quit_ before they can be
    // joined.
    if (ended_) break;
    ownerWake_.wait(lock, [this] { return ended_ || (storeLock_ == nullptr && NextCut()); });
  }
  for (std::jthread& thread : cutterThreads_) thread.join();
  if (storer_.joinable()) storer_.join();
}

void ThreadedLiveCapture::CutLines(Cutter& cutter) {
  for (;;) {
    Run run;
    {
      std::unique_lock lock(mutex_);
      cutter.wake.wait(lock, [&] { return !cutter.runs.empty() || quit_; });
      if (cutter.runs.empty()) return;
      run = std::move(cutter.runs.front());
      cutter.runs.pop_front();
      cutter.queuedBytes -= run.size;
      // The owner is told only when the queue goes from full to not full, not for each run taken.
      const bool wasFull = runBytes_ >= kQueueBytes;
      runBytes_ -= run.size;
      if (wasFull && runBytes_ < kQueueBytes) {
        Raise();
        ownerWake_.notify_one();
      }
    }
    LineBatch batch;
    batch.text.reserve(run.size);
    const auto take = [&batch](std::string_view line) {
      batch.text += line;
      batch.ends.push_back(static_cast<std::uint32_t>(batch.text.size()));
    };
    cutter.lines.FeedPadded(run.bytes.data(), run.size, take);
    if (run.last) cutter.lines.Finish(take);
    batch.streamBytes = run.size;
    batch.last = run.last;
    std::unique_lock lock(mutex_);
    // The batch to be stored next always gets in: the storing waits for it.
    roomWake_.wait(lock,
                   [&] { return cutBytes_ < kQueueBytes || run.number == nextToStore_ || quit_; });
    if (quit_) return;
    const bool next = run.number == nextToStore_;
    cutBytes_ += batch.Size();
    cut_.emplace(run.number, std::move(batch));
    // Only the batch that is due wakes the storing. If run 6 is cut before run 5 it waits quietly,
    // and the arrival of 5 lets both be taken.
    if (next && storeLock_ == nullptr) {
      Raise();
      ownerWake_.notify_one();
    } else if (next) {
      storerWake_.notify_one();
    }
  }
}

void ThreadedLiveCapture::StoreBatches() {
  for (;;) {
    std::vector<LineBatch> ready;
    {
      std::unique_lock lock(mutex_);
      storerWake_.wait(lock, [this] { return NextCut() || quit_; });
      if (!NextCut()) return;
      ready = TakeNextCut();
    }
    {
      const std::lock_guard store(*storeLock_);
      for (const LineBatch& batch : ready) Store(batch);
    }
    const std::lock_guard lock(mutex_);
    for (const LineBatch& batch : ready) Stored(batch);
    if (stored_ == fed_) Raise();
    if (ended_) return;
  }
}

void ThreadedLiveCapture::Store(const LineBatch& batch) {
  // Lines "ab", "" and "cde" have the text "abcde" and the ends 2, 2 and 5, which give the ranges
  // 0-2, 2-2 and 2-5.
  std::uint32_t begin = 0;
  for (const std::uint32_t end : batch.ends) {
    evaluator_.Take(std::string_view(batch.text).substr(begin, end - begin));
    begin = end;
  }
  if (batch.last) evaluator_.Finish();
}

void ThreadedLiveCapture::Stored(const LineBatch& batch) {
  stored_ += batch.streamBytes;
  if (batch.last) {
    // Every run before the last is stored: the cutters have nothing left.
    ended_ = true;
    quit_ = true;
    WakeAll();
  }
  ownerWake_.notify_one();
}

void ThreadedLiveCapture::WakeAll() {
  for (Cutter& cutter : cutters_) cutter.wake.notify_all();
  roomWake_.notify_all();
  storerWake_.notify_all();
  ownerWake_.notify_all();
}

void ThreadedLiveCapture::CaptureHere(std::string_view bytes, bool last) {
  std::unique_lock<std::mutex> store;
  if (storeLock_ != nullptr) store = std::unique_lock(*storeLock_);
  LiveLineSplitter& lines = cutters_[0].lines;
  const auto take = [this](std::string_view line) { evaluator_.Take(line); };
  padded_.assign(bytes);
  padded_.resize(bytes.size() + kCopyBlock);
  lines.FeedPadded(padded_.data(), bytes.size(), take);
  if (last) {
    lines.Finish(take);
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
