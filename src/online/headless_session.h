#pragma once

#include <chrono>
#include <optional>

#include "online/com_driver.h"
#include "online/online_session.h"
#include "platform/clock.h"
#include "platform/descriptor_wait.h"
#include "platform/termination_signals.h"

namespace nvq {

// How a session run without a screen ended.
enum class HeadlessOutcome {
  kFinished,      // the job finished
  kLineFailed,    // the line could not be opened, failed or was closed by the host
  kFailurePause,  // a course reply without a course display stopped the job
  kTimeLimit,     // the time limit passed first
  kSignal,        // SIGINT, SIGTERM or SIGHUP asked the program to end
};

// Runs the session's passes back to back while received bytes wait, and otherwise waits on the
// line's descriptor (no fixed period between lines), until the job ends one of the four ways.
// The time limit counts from the call; signals, when given, end the run between two passes.
HeadlessOutcome RunSessionHeadless(OnlineSession& session, const ComDriver& driver,
                                   DescriptorWait& wait, Clock& clock,
                                   std::optional<std::chrono::milliseconds> limit,
                                   TerminationSignals* signals = nullptr);

}  // namespace nvq
