#pragma once

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>

#include "platform/output_file.h"

namespace nvq {

// A file whose writes go to the system from a thread of its own, so that the proxy's relay,
// which writes the session log, goes at the speed of the network rather than of the file system.
// The thread writes once kWakeBytes wait or at Flush (the proxy flushes whenever the host
// pauses, so that the file can be followed as it grows), not for every piece. At most
// kQueueBytes wait: a Write beyond them waits for the thread. A write error ends the writing; the
// next Write or Flush reports it. Destroying the file writes what waits first. Without a thread
// the writes go to the system at once.
class BackgroundOutputFile final : public OutputFile {
 public:
  static constexpr std::size_t kQueueBytes = 1 << 20;
  static constexpr std::size_t kWakeBytes = 1 << 18;

  explicit BackgroundOutputFile(std::unique_ptr<OutputFile> file);
  ~BackgroundOutputFile() override;
  BackgroundOutputFile(const BackgroundOutputFile&) = delete;
  BackgroundOutputFile& operator=(const BackgroundOutputFile&) = delete;

  bool Write(std::string_view bytes, std::string& error) override;
  // What was written goes to the system now, without waiting for it: false once a write failed.
  bool Flush(std::string& error) override;
  // Waits for the thread to write what waits, kWholeWait at most (a file system that hangs does
  // not hang the proxy); false only once a write failed.
  bool FlushWhole(std::string& error) override;
  static constexpr std::chrono::seconds kWholeWait{2};

 private:
  void WriteWaiting();

  std::unique_ptr<OutputFile> file_;  // the thread's alone while it runs
  std::mutex mutex_;
  std::condition_variable waiting_;  // bytes to write, or the end
  std::condition_variable room_;
  std::condition_variable written_;  // the thread wrote what it had taken
  bool writing_ = false;
  std::string queued_;
  bool ending_ = false;
  std::optional<std::string> failure_;
  bool threaded_ = false;
  std::jthread thread_;  // last: it ends before what it uses goes
};

// Opens the files of files as BackgroundOutputFile.
class BackgroundOutputFiles final : public OutputFiles {
 public:
  explicit BackgroundOutputFiles(OutputFiles& files) : files_(files) {}

  std::unique_ptr<OutputFile> CreateNew(const std::string& path, bool& exists,
                                        std::string& error) override;
  std::unique_ptr<OutputFile> CreateReplacing(const std::string& path, std::string& error) override;
  std::unique_ptr<OutputFile> OpenForAppending(const std::string& path,
                                               std::string& error) override;

 private:
  OutputFiles& files_;
};

}  // namespace nvq
