#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "capture/capture_line_pipeline.h"
#include "support/memory_file_system.h"
#include "support/seeded_random.h"

namespace nvq {
namespace {

using Lines = std::vector<std::string>;

struct ReadLines {
  Lines lines;
  bool readError = false;
};

test::MemoryFileSystem FileOf(const std::string& bytes, std::size_t chunk) {
  test::MemoryFileSystem fs;
  fs.chunk = chunk;
  fs.Add("f", bytes);
  return fs;
}

ReadLines ByReader(test::MemoryFileSystem& fs, bool strip) {
  auto source = fs.OpenForReading("f");
  CaptureLineReader reader(*source, strip);
  ReadLines read;
  while (!reader.Eof()) read.lines.emplace_back(reader.ReadLine());
  read.readError = reader.ReadError();
  return read;
}

ReadLines ByPipeline(test::MemoryFileSystem& fs, bool strip) {
  auto source = fs.OpenForReading("f");
  CaptureLinePipeline pipeline(*source, strip);
  ReadLines read;
  while (const CaptureLineBatch* batch = pipeline.Next()) {
    for (std::size_t i = 0; i < batch->LineCount(); ++i) read.lines.emplace_back(batch->Line(i));
  }
  read.readError = pipeline.ReadError();
  EXPECT_EQ(pipeline.Next(), nullptr);
  return read;
}

// Text that fills several batches, with what makes a batch end early or a line go to the
// reader one at a time: runs of empty lines beyond a batch's line count, lines beyond a
// batch's text and the reader's buffer, CRs anywhere, colour codes and backspaces.
std::string Capture(test::SeededRandom& random) {
  const std::vector<std::string> pieces = {"Sector  : 12 in uncharted space.",
                                           "ab",
                                           " ",
                                           "\n",
                                           "\n",
                                           "\n",
                                           "\r\n",
                                           "\r",
                                           "\x1b[1;33m",
                                           "\x1b[",
                                           "\b",
                                           "\x1b]0;title\x07",
                                           "\x1b[0m",
                                           "\x1b[1;2;3;4;5;6;7;8;9m",
                                           "\x1b[?25h\x1b[K"};
  std::string bytes;
  while (bytes.size() < 600'000) {
    const auto pick = random.Below(200);
    if (pick == 0) {
      bytes += std::string(200 + static_cast<std::size_t>(random.Below(70'000)), 'x');
    } else if (pick == 1) {
      bytes += std::string(
          CaptureLineBatch::kMaxLines + static_cast<std::size_t>(random.Below(100)), '\n');
    } else {
      bytes += pieces[static_cast<std::size_t>(random.Below(static_cast<int>(pieces.size())))];
    }
  }
  return bytes;
}

TEST(CaptureLinePipeline, GivesTheLinesOfTheReaderInTheirOrder) {
  for (const std::uint64_t seed : {1u, 2u, 3u}) {
    test::SeededRandom random(seed);
    const std::string bytes = Capture(random);
    for (const bool strip : {false, true}) {
      for (const std::size_t chunk : {997u, 65536u}) {
        test::MemoryFileSystem fs = FileOf(bytes, chunk);
        const ReadLines expected = ByReader(fs, strip);
        const ReadLines got = ByPipeline(fs, strip);
        EXPECT_FALSE(got.readError);
        ASSERT_EQ(got.lines, expected.lines)
            << "seed " << seed << " strip " << strip << " chunk " << chunk;
        // A read error part-way: the same lines up to it, and the error.
        fs.files["f"].failAfter =
            1 + static_cast<std::size_t>(random.Below(static_cast<int>(bytes.size()) - 1));
        const ReadLines broken = ByPipeline(fs, strip);
        EXPECT_TRUE(broken.readError);
        ASSERT_EQ(broken.lines, ByReader(fs, strip).lines) << "seed " << seed;
      }
    }
  }
}

// Two threads read every other stretch; a line belongs to the stretch it begins in, however far
// it runs, and a stretch may begin anywhere in a line or a CR LF.
TEST(CaptureLineStream, GivesTheLinesOfTheReaderFromTwoThreads) {
  for (const std::uint64_t seed : {4u, 5u}) {
    test::SeededRandom random(seed);
    const std::string bytes = Capture(random);
    for (const bool strip : {false, true}) {
      for (const std::uint64_t stretch : {29u, 1000u, 77777u}) {
        test::MemoryFileSystem fs = FileOf(bytes, 65536);
        const ReadLines expected = ByReader(fs, strip);
        auto source = fs.OpenForReading("f");
        CaptureLineStream stream(*source, fs.OpenForReading("f"), strip, stretch);
        Lines lines;
        while (const CaptureLineBatch* batch = stream.Next()) {
          for (std::size_t i = 0; i < batch->LineCount(); ++i) lines.emplace_back(batch->Line(i));
        }
        EXPECT_FALSE(stream.ReadError());
        ASSERT_EQ(lines, expected.lines)
            << "seed " << seed << " strip " << strip << " stretch " << stretch;
      }
    }
  }
}

TEST(CaptureLinePipeline, StopsReadingWhenLeftEarly) {
  const std::string bytes(3'000'000, '\n');
  test::MemoryFileSystem fs = FileOf(bytes, 4096);
  {
    auto source = fs.OpenForReading("f");
    CaptureLinePipeline pipeline(*source, false);
    ASSERT_NE(pipeline.Next(), nullptr);
  }
  EXPECT_EQ(fs.openSources, 0);
}

}  // namespace
}  // namespace nvq
