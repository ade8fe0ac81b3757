#include "online/background_output_file.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <thread>

#include "support/seeded_random.h"

namespace nvq {
namespace {

// What reaches the system, written slowly, failing from the failAt-th write on.
struct SlowFile final : public OutputFile {
  struct Seen {
    std::string bytes;
    std::size_t largestWrite = 0;
  };
  SlowFile(Seen& into, int failingWrite) : seen(into), failAt(failingWrite) {}
  bool Write(std::string_view bytes, std::string& error) override {
    std::this_thread::sleep_for(std::chrono::microseconds(200));
    if (--failAt == 0) {
      error = "No space left on device";
      return false;
    }
    seen.bytes.append(bytes);
    seen.largestWrite = std::max(seen.largestWrite, bytes.size());
    return true;
  }
  bool Flush(std::string& /*error*/) override { return true; }
  Seen& seen;
  int failAt;
};

// Everything written reaches the file in order once the file is closed, however the writes are
// cut, while no more than a bounded amount waits for a file system that is slower than the
// writer.
TEST(BackgroundOutputFile, WritesEverythingInOrderAndHoldsBackOnlySoMuch) {
  SlowFile::Seen seen;
  std::string expected;
  {
    BackgroundOutputFile file(std::make_unique<SlowFile>(seen, -1));
    test::SeededRandom random(5);
    std::string error;
    while (expected.size() < 4 * BackgroundOutputFile::kQueueBytes) {
      const std::string piece(1 + random.Below(70000), static_cast<char>('a' + random.Below(26)));
      ASSERT_TRUE(file.Write(piece, error)) << error;
      expected += piece;
    }
    EXPECT_TRUE(file.Flush(error));
  }
  EXPECT_EQ(seen.bytes, expected);
  EXPECT_LE(seen.largestWrite, BackgroundOutputFile::kQueueBytes + 70000);
}

// The proxy makes its log whole before a job borrows the game: once FlushWhole returns, the file
// holds every byte written, while it is still open.
TEST(BackgroundOutputFile, FlushWholeReturnsOnceTheSystemHasEveryByte) {
  SlowFile::Seen seen;
  BackgroundOutputFile file(std::make_unique<SlowFile>(seen, -1));
  std::string expected;
  std::string error;
  for (int piece = 0; piece < 50; ++piece) {
    const std::string bytes(100 + piece, static_cast<char>('a' + piece % 26));
    ASSERT_TRUE(file.Write(bytes, error)) << error;
    expected += bytes;
    if (piece % 10 == 9) {
      ASSERT_TRUE(file.FlushWhole(error)) << error;
      EXPECT_EQ(seen.bytes, expected);
    }
  }
}

// A write that fails ends the writing; the writer learns why at its next call.
TEST(BackgroundOutputFile, AFailedWriteIsReportedToTheWriter) {
  SlowFile::Seen seen;
  BackgroundOutputFile file(std::make_unique<SlowFile>(seen, 3));
  std::string error;
  bool failed = false;
  for (int i = 0; i < 1000 && !failed; ++i) {
    failed = !file.Write(std::string(1000, 'x'), error);
    if (!failed) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ASSERT_TRUE(failed);
  EXPECT_EQ(error, "No space left on device");
  error.clear();
  EXPECT_FALSE(file.Flush(error));
  EXPECT_EQ(error, "No space left on device");
}

}  // namespace
}  // namespace nvq
