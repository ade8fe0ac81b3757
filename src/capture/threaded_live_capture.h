#pragma once

#include <array>
#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <map>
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
// network rather than of the capture. The stream is cut after its last LF so far into runs of
// whole lines, which kCutters threads strip of colour codes and cut into lines in turn (a line
// owes nothing to the lines before it; only a line longer than kCarryBytes is handed on to the
// same thread in pieces). The lines are stored in the stream's order, either by a thread of
// their own, which holds storeLock whenever it touches the store (every other user of the store
// must hold it too), or, without a storeLock, by the owner's StoreLines (for an owner that uses
// the store everywhere on its own thread). The store ends up as LiveCapture leaves it with the
// same bytes.
//
// Both queues are bounded: HasRoom is false while kQueueBytes of the stream wait, and the owner
// then stops reading its source until the wake descriptor becomes readable (back-pressure: the
// stream is never dropped and the queues never grow). The descriptor is also raised when lines
// wait for StoreLines and when everything fed has been stored. Should no thread start, the
// capture is done by Feed itself.
class ThreadedLiveCapture {
 public:
  static constexpr std::size_t kQueueBytes = 1 << 20;
  static constexpr std::size_t kCarryBytes = 1 << 16;
  static constexpr std::size_t kWakeBytes = 1 << 18;
  static constexpr int kCutters = 2;

  ThreadedLiveCapture(SectorStore& store, std::mutex* storeLock);
  // Finishes the capture.
  ~ThreadedLiveCapture();
  ThreadedLiveCapture(const ThreadedLiveCapture&) = delete;
  ThreadedLiveCapture& operator=(const ThreadedLiveCapture&) = delete;

  // Whether the owner should read more of its source: Feed then takes it without waiting. Always
  // true without a wake descriptor (see WakeDescriptor).
  bool HasRoom() const;
  // Queues the next bytes of the stream; waits for room only when called without it. The lines
  // are cut once kWakeBytes wait for a cutter, or at Flush.
  void Feed(std::string_view bytes);
  // The stream pauses: what was fed is cut and stored now.
  void Flush();
  // Without a storeLock: stores the lines cut so far. Never waits for the capture threads.
  void StoreLines();
  // Waits until every line fed is stored (storing them itself without a storeLock); the line
  // still open stays for the bytes that end it. Never called while holding storeLock.
  void Drain();
  // The end of the stream, as LiveCapture::Finish: drains, ends the threads and the evaluation.
  // Nothing can be fed afterwards. Never called while holding storeLock.
  void Finish();
  // How many of the bytes fed have been stored (all but the line still open).
  std::uint64_t BytesStored() const { return stored_.load(); }

  // Readable when the owner should look again (see above); -1 when no descriptor was to be had,
  // and Feed then waits for room itself.
  int WakeDescriptor() const { return wake_ ? wake_->Descriptor() : -1; }
  // Called by the owner when woken, before it looks.
  void ClearWake() {
    if (wake_) wake_->Clear();
  }

 private:
  // Whole lines of the stream, bar a line longer than kCarryBytes.
  struct Run {
    std::string bytes;  // with kCopyBlock bytes of room after size
    std::size_t size = 0;
    std::uint64_t number = 0;  // in the stream
    bool last = false;
  };
  // The lines cut from a run.
  struct LineBatch {
    std::string text;                 // the lines one after another
    std::vector<std::uint32_t> ends;  // where each ends in text
    std::uint64_t streamBytes = 0;    // the bytes of the run
    bool last = false;                // the stream's end: the evaluation finishes after them
    std::size_t Size() const { return text.size() + ends.size() * sizeof(std::uint32_t); }
  };
  struct Cutter {
    std::deque<Run> runs;  // fed, to be cut
    std::size_t queuedBytes = 0;
    std::condition_variable wake;
    LiveLineSplitter lines;
  };

  // The threads' work.
  void CutLines(Cutter& cutter);
  void StoreBatches();
  // Feed and Finish when no thread started.
  void CaptureHere(std::string_view bytes, bool last);
  // A run for the next cutter; open: its last line goes on in the next run, for the same cutter.
  void Queue(Run run, bool open);
  // Whether the batch to store next has been cut; the caller holds mutex_.
  bool NextCut() const { return !cut_.empty() && cut_.begin()->first == nextToStore_; }
  // The batches that may be stored now, in order; the caller holds mutex_.
  std::vector<LineBatch> TakeNextCut();
  // The batch's lines into the store (the caller holds storeLock when there is one).
  void Store(const LineBatch& batch);
  // Counts the batch stored; the caller holds mutex_.
  void Stored(const LineBatch& batch);
  void Raise();
  // Every waiting thread, to look again (the caller holds mutex_).
  void WakeAll();

  LogEvaluator evaluator_;
  std::mutex* storeLock_;
  std::unique_ptr<WakeSignal> wake_;
  std::array<Cutter, kCutters> cutters_;  // each one's lines are its thread's alone
  // The owner's.
  std::string carry_;  // the stream after its last LF so far
  int nextCutter_ = 0;
  std::uint64_t runsQueued_ = 0;
  bool threaded_ = false;
  bool finished_ = false;  // Finish was called
  std::string padded_;     // without threads: the bytes fed with room to be read beyond

  mutable std::mutex mutex_;
  // Each waits for one thing: the owner for room, its lines to store or the end; the cutters
  // for room to put their lines; the storing thread for the lines to store next.
  std::condition_variable ownerWake_;
  std::condition_variable roomWake_;
  std::condition_variable storerWake_;
  // Changed under mutex_, read without it by HasRoom and BytesStored, which the relay asks often.
  std::atomic<std::size_t> runBytes_ = 0;
  std::atomic<std::uint64_t> stored_ = 0;
  std::map<std::uint64_t, LineBatch> cut_;  // by run number, to be stored
  std::size_t cutBytes_ = 0;
  std::uint64_t nextToStore_ = 0;
  std::uint64_t fed_ = 0;  // the bytes of the runs queued
  bool ended_ = false;     // the stream's end is stored
  bool quit_ = false;      // the threads end without waiting for more

  // Last: the threads end before what they use goes.
  std::array<std::jthread, kCutters> cutterThreads_;
  std::jthread storer_;
};

}  // namespace nvq
