#include "platform/termination_signals.h"

#include <poll.h>

#include <gtest/gtest.h>

#include <csignal>

namespace nvq {
namespace {

bool Readable(int fd) {
  pollfd entry{fd, POLLIN, 0};
  return ::poll(&entry, 1, 0) == 1;
}

// The first of the signals is the one kept; the pipe wakes a wait for each, and while the object
// lives none of them ends the process.
TEST(TerminationSignals, KeepTheFirstSignalAndWakeThePipe) {
  for (const int first : {SIGINT, SIGTERM, SIGHUP}) {
    const std::unique_ptr<TerminationSignals> signals = CatchTerminationSignals();
    EXPECT_FALSE(signals->Raised());
    EXPECT_FALSE(Readable(signals->Descriptor()));
    ASSERT_EQ(std::raise(first), 0);
    EXPECT_TRUE(Readable(signals->Descriptor()));
    ASSERT_EQ(std::raise(first == SIGTERM ? SIGINT : SIGTERM), 0);
    EXPECT_TRUE(signals->Raised());
    EXPECT_EQ(signals->Signal(), first);
    EXPECT_FALSE(Readable(signals->Descriptor())) << "Raised takes the wake-up bytes";
  }
}

TEST(TerminationSignals, NamesAndExitCodes) {
  EXPECT_EQ(SignalName(SIGINT), "SIGINT");
  EXPECT_EQ(SignalName(SIGTERM), "SIGTERM");
  EXPECT_EQ(SignalName(SIGHUP), "SIGHUP");
  EXPECT_EQ(ExitCodeOfSignal(SIGINT), 130);
  EXPECT_EQ(ExitCodeOfSignal(SIGTERM), 143);
  EXPECT_EQ(ExitCodeOfSignal(SIGHUP), 129);
}

}  // namespace
}  // namespace nvq
