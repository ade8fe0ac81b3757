#pragma once

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "capture/live_line_splitter.h"
#include "capture/log_evaluator.h"
#include "platform/wake_signal.h"
#include "universe/sector_store.h"

namespace nvq {

// The live capture beside the relay that feeds it, so that the relay goes at the speed of the
// network rather than of the capture: a thread of its own strips the colour codes and cuts the
// lines, and the lines are stored either by a second thread, which holds storeLock whenever it
// touches the store (every other user of the store must hold it too), or, without a storeLock,
// by the owner's StoreLines (for an owner that uses the store everywhere on its own thread). The
// store ends up as LiveCapture leaves it with the same bytes.
//
// Both queues are bounded: HasRoom is false while kQueueBytes of the stream wait, and the owner
// then stops reading its source until the wake descriptor becomes readable (back-pressure: the
// stream is never dropped and the queues never grow). The descriptor is also raised when lines
// wait for StoreLines and when everything fed has been stored. Should no thread start, the
// capture is done by Feed itself.
class ThreadedLiveCapture {
 public:
  static constexpr std::size_t kQueueBytes = 1 << 20;

  ThreadedLiveCapture(SectorStore& store, std::mutex* storeLock);
  // Finishes the capture.
  ~ThreadedLiveCapture();
  ThreadedLiveCapture(const ThreadedLiveCapture&) = delete;
  ThreadedLiveCapture& operator=(const ThreadedLiveCapture&) = delete;

  // Whether the owner should read more of its source: Feed then takes it without waiting. Always
  // true without a wake descriptor (see WakeDescriptor).
  bool HasRoom() const;
  // Queues the next bytes of the stream; waits for room only when called without it.
  void Feed(std::string_view bytes);
  // Without a storeLock: stores the lines cut so far. Never waits for the capture thread.
  void StoreLines();
  // Waits until everything fed is stored (storing it itself without a storeLock).
  void Drain();
  // The end of the stream, as LiveCapture::Finish: drains, ends the threads and the evaluation.
  // Nothing can be fed afterwards.
  void Finish();
  // How many of the bytes fed have been stored (all but a line still open).
  std::uint64_t BytesStored() const;

  // Readable when the owner should look again (see above); -1 when no descriptor was to be had,
  // and Feed then waits for room itself.
  int WakeDescriptor() const { return wake_ ? wake_->Descriptor() : -1; }
  // Called by the owner when woken, before it looks.
  void ClearWake() {
    if (wake_) wake_->Clear();
  }

 private:
  // Lines as the capture thread cut them from a run of the stream.
  struct LineBatch {
    std::string text;                 // the lines one after another
    std::vector<std::uint32_t> ends;  // where each ends in text
    std::uint64_t streamBytes = 0;    // the bytes of the stream they were cut from
    bool last = false;                // the stream's end: the evaluation finishes after them
    std::size_t Size() const { return text.size() + ends.size() * sizeof(std::uint32_t); }
  };
  struct Run {
    std::string bytes;  // with kCopyBlock bytes of room after size
    std::size_t size = 0;
    bool last = false;
  };

  // The threads' work.
  void CutLines();
  void StoreBatches();
  // Feed and Finish when no thread started.
  void CaptureHere(std::string_view bytes, bool last);
  // The batch's lines into the store (the caller holds storeLock when there is one).
  void Store(const LineBatch& batch);
  // Counts the batch stored; the caller holds mutex_.
  void Stored(const LineBatch& batch);
  void Raise();

  LogEvaluator evaluator_;
  std::mutex* storeLock_;
  std::unique_ptr<WakeSignal> wake_;
  LiveLineSplitter lines_;  // the capture thread's alone while it runs

  mutable std::mutex mutex_;
  std::condition_variable changed_;
  std::deque<Run> runs_;  // fed, to be cut
  std::size_t runBytes_ = 0;
  std::deque<LineBatch> batches_;  // cut, to be stored
  std::size_t batchBytes_ = 0;
  std::uint64_t fed_ = 0;
  std::uint64_t stored_ = 0;
  bool ended_ = false;     // the stream's end is stored
  bool finished_ = false;  // Finish was called
  bool quit_ = false;      // the threads end without waiting for more
  bool threaded_ = false;
  std::string padded_;  // without threads: the bytes fed with room to be read beyond

  // Last: the threads end before what they use goes.
  std::jthread cutter_;
  std::jthread storer_;
};

}  // namespace nvq
