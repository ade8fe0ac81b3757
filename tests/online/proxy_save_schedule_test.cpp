#include "online/proxy_save_schedule.h"

#include <gtest/gtest.h>

#include <cmath>

namespace nvq {
namespace {

using std::chrono::milliseconds;
using TimePoint = ProxySaveSchedule::TimePoint;

const TimePoint t0{};

// What the host says within one delay of the first shares one save; a host that never pauses is
// still saved once a delay.
TEST(ProxySaveSchedule, CoalescesWhatTheHostSaysIntoOneSaveADelayAfterTheFirst) {
  ProxySaveSchedule schedule(milliseconds(1000));
  EXPECT_FALSE(schedule.DueAt());
  schedule.HostSpoke(t0);
  schedule.HostSpoke(t0 + milliseconds(600));
  EXPECT_FALSE(schedule.Due(t0 + milliseconds(999)));
  EXPECT_TRUE(schedule.Due(t0 + milliseconds(1000)));
  schedule.Saved();
  EXPECT_FALSE(schedule.DueAt()) << "nothing waits after the save";
}

TEST(ProxySaveSchedule, AClientLeavingIsSavedAtOnceAndAFailureIsRetriedUntilASaveSucceeds) {
  ProxySaveSchedule schedule(milliseconds(1000));
  schedule.HostSpoke(t0);
  schedule.ClientLeft(t0 + milliseconds(10));
  EXPECT_TRUE(schedule.Due(t0 + milliseconds(10)));
  schedule.Failed(t0 + milliseconds(10), "No space left on device");
  EXPECT_EQ(schedule.Failure(), "No space left on device");
  EXPECT_FALSE(schedule.Due(t0 + milliseconds(10) + ProxySaveSchedule::kRetryDelay / 2));
  schedule.HostSpoke(t0 + milliseconds(20));  // does not put the retry off
  EXPECT_TRUE(schedule.Due(t0 + milliseconds(10) + ProxySaveSchedule::kRetryDelay));
  schedule.Saved();
  EXPECT_FALSE(schedule.Failure());
}

TEST(ProxySaveSchedule, TheDelayHasBounds) {
  EXPECT_EQ(SaveDelayOf(0.1), milliseconds(100));
  EXPECT_EQ(SaveDelayOf(1), milliseconds(1000));
  EXPECT_EQ(SaveDelayOf(3600), milliseconds(3600000));
  for (double bad : {0.0, 0.000001, 0.09, 3600.5, 1e10, 1e300, -1.0, std::nan(""), HUGE_VAL}) {
    EXPECT_FALSE(SaveDelayOf(bad)) << bad;
  }
}

}  // namespace
}  // namespace nvq
