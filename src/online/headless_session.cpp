#include "online/headless_session.h"

#include <algorithm>

namespace nvq {
namespace {

// A wait ends at once when the line has input; these only bound it. A line without a
// descriptor (a host name still being looked up) is looked at again after the shorter one.
constexpr std::chrono::milliseconds kLongestWait{1000};
constexpr std::chrono::milliseconds kNoDescriptorWait{10};

}  // namespace

HeadlessOutcome RunSessionHeadless(OnlineSession& session, const ComDriver& driver,
                                   DescriptorWait& wait, Clock& clock,
                                   std::optional<std::chrono::milliseconds> limit,
                                   TerminationSignals* signals) {
  const auto start = clock.Now();
  for (;;) {
    if (signals != nullptr && signals->Raised()) return HeadlessOutcome::kSignal;
    const OnlineSession::PassResult pass = session.Pass();
    if (session.LineLost()) return HeadlessOutcome::kLineFailed;
    if (session.FailurePaused()) return HeadlessOutcome::kFailurePause;
    if (session.JobFinished()) return HeadlessOutcome::kFinished;
    std::chrono::milliseconds timeout = kLongestWait;
    if (limit) {
      const auto elapsed =
          std::chrono::duration_cast<std::chrono::milliseconds>(clock.Now() - start);
      if (elapsed >= *limit) return HeadlessOutcome::kTimeLimit;
      timeout = std::min(timeout, *limit - elapsed);
    }
    if (pass.Busy()) continue;
    const int fd = session.WaitDescriptor();
    const GameLine* line = driver.Line();
    if (fd < 0) timeout = std::min(timeout, kNoDescriptorWait);
    const bool forWrite = line != nullptr && line->WantsWrite();
    if (line != nullptr && !line->WantsRead()) {
      wait.WaitToWrite(fd, signals != nullptr ? signals->Descriptor() : -1, timeout);
    } else if (signals != nullptr) {
      wait.WaitOrWake(fd, forWrite, signals->Descriptor(), timeout);
    } else {
      wait.Wait(fd, forWrite, timeout);
    }
  }
}

}  // namespace nvq
