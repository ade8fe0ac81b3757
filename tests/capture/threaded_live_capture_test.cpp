#include "capture/threaded_live_capture.h"

#include <gtest/gtest.h>
#include <poll.h>

#include <chrono>
#include <mutex>
#include <string>
#include <thread>

#include "capture/live_capture.h"
#include "support/session_generator.h"
#include "support/universe_fixture.h"
#include "universe/database_file.h"

namespace nvq {
namespace {

constexpr std::size_t kPacket = 1 << 16;
constexpr auto kPatience = std::chrono::seconds(10);

bool Readable(int fd, std::chrono::milliseconds wait) {
  pollfd poll{fd, POLLIN, 0};
  return ::poll(&poll, 1, static_cast<int>(wait.count())) == 1;
}

// A store that does not keep up, a lock held by its other user or an owner that does not store
// the lines, stops the capture taking bytes once its queues are full: what waits stays bounded
// whatever the stream's length. The wake descriptor says when to feed again, and what was fed
// is all stored, as the capture on the caller's thread stores it.
TEST(ThreadedLiveCapture, AStoreThatLagsStopsItTakingBytesAndNothingIsLost) {
  const bench::GeneratedUniverse universe = bench::GenerateUniverse(4, 2000);
  std::string session;
  bench::WriteSession(universe, {4, 16 * ThreadedLiveCapture::kQueueBytes, 0, true, true},
                      [&](std::string_view piece) { session += piece; });
  test::Universe expected(2000, 1000);
  LiveCapture reference(expected.store());
  reference.Feed(session);
  reference.Finish();
  const std::size_t expectedFingerprint = UniverseFingerprint(expected.store());

  for (const bool storingThread : {true, false}) {
    SCOPED_TRACE(storingThread ? "a storing thread, the lock held" : "an owner that stores late");
    test::Universe u(2000, 1000);
    std::mutex storeLock;
    std::unique_lock held(storeLock);
    ThreadedLiveCapture capture(u.store(), storingThread ? &storeLock : nullptr);
    ASSERT_GE(capture.WakeDescriptor(), 0);
    std::size_t fed = 0;
    // Fed while there is room; the capture is given a moment to make more before it counts as
    // stopped.
    const auto deadline = std::chrono::steady_clock::now() + kPatience;
    for (int idle = 0; idle < 20 && fed < session.size();) {
      ASSERT_LT(std::chrono::steady_clock::now(), deadline);
      if (!capture.HasRoom()) {
        ++idle;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        continue;
      }
      idle = 0;
      const std::string_view packet = std::string_view(session).substr(fed, kPacket);
      capture.Feed(packet);
      fed += packet.size();
    }
    EXPECT_LT(fed, session.size()) << "the capture never stopped taking bytes";
    EXPECT_LE(fed, 4 * ThreadedLiveCapture::kQueueBytes) << "the queues are bounded";
    EXPECT_GE(fed, ThreadedLiveCapture::kQueueBytes);
    EXPECT_LT(capture.BytesStored(), fed);

    held.unlock();
    capture.ClearWake();
    if (!storingThread) capture.StoreLines();
    EXPECT_TRUE(Readable(capture.WakeDescriptor(), std::chrono::seconds(5)))
        << "woken when there is room again";
    // The rest of the stream, fed as an owner does: on room, else on the wake.
    while (fed < session.size()) {
      ASSERT_LT(std::chrono::steady_clock::now(), deadline);
      capture.ClearWake();
      capture.StoreLines();
      if (!capture.HasRoom()) {
        Readable(capture.WakeDescriptor(), std::chrono::milliseconds(100));
        continue;
      }
      const std::string_view packet = std::string_view(session).substr(fed, kPacket);
      capture.Feed(packet);
      fed += packet.size();
    }
    capture.Drain();
    // All but the line still open, which the end of the stream completes.
    EXPECT_GT(capture.BytesStored() + 256, session.size()) << "drained";
    capture.Finish();
    EXPECT_EQ(capture.BytesStored(), session.size());
    EXPECT_EQ(UniverseFingerprint(u.store()), expectedFingerprint);
  }
}

}  // namespace
}  // namespace nvq
