/*
 * Checks how CaptureLineReader splits a capture into lines, using an in-memory file that hands out
 * its bytes in chunks of a chosen size. Most tests read the same bytes with several chunk sizes
 * and expect the same lines, since the place where the buffer is refilled must not show in the
 * result. Expected lines come from tables, from text built alongside them, or from a second,
 * plainer way of reading the same bytes. The tests also cover moving back to an offset, skipping
 * lines in bulk, read errors and the removal of terminal sequences.
 */
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "capture/capture_line_reader.h"
#include "support/memory_file_system.h"

namespace nvq {
namespace {

using test::MemoryFileSystem;

// Eof has to be asked before each ReadLine, because reading past the end gives empty lines rather
// than a failure. An empty file therefore yields no lines at all.
std::vector<std::string> ReadAll(const std::string& bytes, bool strip, std::size_t chunk) {
  MemoryFileSystem fs;
  fs.chunk = chunk;
  fs.Add("f", bytes);
  auto source = fs.OpenForReading("f");
  CaptureLineReader reader(*source, strip);
  std::vector<std::string> lines;
  while (!reader.Eof()) lines.emplace_back(reader.ReadLine());
  return lines;
}

using Lines = std::vector<std::string>;

TEST(CaptureLineReader, SplitsAtLineFeedsDropsEveryReturnAndCutsLongLines) {
  const std::string x300(300, 'x');
  // A line feed ends a line and does not open another, so "a\n" is one line and "a\n\n" is two.
  // CRs vanish wherever they stand and take no room: after 254 x's and a CR, the y is the 255th
  // character and is kept, while the z is cut. What is cut from a long line does not spill into
  // the next.
  const std::vector<std::pair<std::string, Lines>> cases = {
      {"", {}},
      {"a", {"a"}},
      {"a\n", {"a"}},
      {"a\n\n", {"a", ""}},
      {"\n", {""}},
      {"a\r\nb\r\n", {"a", "b"}},
      {"a\rb\n", {"ab"}},
      {"\r\r\n", {""}},
      {"a\n\r", {"a"}},
      {"a\n\r\rb", {"a", "b"}},
      {"a\r", {"a"}},
      {x300 + "\nnext", {std::string(255, 'x'), "next"}},
      {std::string(254, 'x') + "\ryz\n", {std::string(254, 'x') + "y"}},
      {std::string(255, 'x') + "\r\n", {std::string(255, 'x')}},
      {"\x1b[0mA\x08", {"\x1b[0mA\x08"}},
  };
  for (const std::size_t chunk : {1u, 3u, 7u, 16u, 65536u}) {
    for (const auto& [bytes, lines] : cases) {
      EXPECT_EQ(ReadAll(bytes, false, chunk), lines) << "chunk " << chunk << ": " << bytes;
    }
  }
}

// Line ends are found ahead in windows of the buffer; a line end may lie anywhere in or after
// one, and a CR LF may straddle two.
TEST(CaptureLineReader, FindsLineEndsAtEveryDistance) {
  std::string bytes;
  Lines expected;
  for (std::size_t length = 0; length <= 300; ++length) {
    // The letter changes with the length, so a piece of a neighbouring line would show up in the
    // comparison.
    std::string line(length, static_cast<char>('a' + length % 26));
    std::string text = line;
    // Length 3, for example, gives "d\rdd" followed by CR LF, and the line expected from it is
    // "ddd".
    if (length % 7 == 3) text.insert(length / 2, "\r");  // a lone CR is dropped
    bytes += text + (length % 3 == 0 ? "\r\n" : "\n");
    // Taken from the line without its CR; from length 256 on, only the first 255 characters
    // remain.
    expected.push_back(line.substr(0, CaptureLineReader::kMaxLineLength));
  }
  for (const std::size_t chunk : {1u, 63u, 64u, 65u, 1000u, 65536u}) {
    EXPECT_EQ(ReadAll(bytes, false, chunk), expected) << "chunk " << chunk;
  }
}

TEST(CaptureLineReader, GivesEmptyLinesPastTheEndAndKeepsTheLineAcrossARefill) {
  MemoryFileSystem fs;
  // The first chunk is exactly "abc\n", so the Eof call below cannot answer without fetching more
  // bytes. The line already returned must survive that.
  fs.chunk = 4;
  fs.Add("f", "abc\ndef");
  auto source = fs.OpenForReading("f");
  CaptureLineReader reader(*source, false);
  EXPECT_EQ(reader.ReadLine(), "abc");
  EXPECT_FALSE(reader.Eof());  // refills the buffer that held "abc"
  EXPECT_EQ(reader.Line(), "abc");
  EXPECT_EQ(reader.ReadLine(), "def");
  EXPECT_TRUE(reader.Eof());
  EXPECT_EQ(reader.Line(), "def");
  EXPECT_EQ(reader.ReadLine(), "");
  EXPECT_EQ(reader.ReadLine(), "");
  EXPECT_FALSE(reader.ReadError());
}

TEST(CaptureLineReader, StopsAtAReadErrorWithoutTheBrokenLine) {
  for (const std::size_t chunk : {3u, 65536u}) {
    MemoryFileSystem fs;
    fs.chunk = chunk;
    fs.Add("f", "line1\nline2\nline3\n");
    // The first two lines take 12 bytes, so the error strikes after "lin" of the third.
    fs.files["f"].failAfter = 15;
    auto source = fs.OpenForReading("f");
    CaptureLineReader reader(*source, false);
    Lines lines;
    while (!reader.Eof()) lines.emplace_back(reader.ReadLine());
    // Eof was still false before the third line, so the loop asks for it and gets an empty string
    // in place of the partial text. Callers must look at ReadError to tell this from a real empty
    // line.
    EXPECT_EQ(lines, (Lines{"line1", "line2", ""})) << "chunk " << chunk;
    EXPECT_TRUE(reader.ReadError());
    EXPECT_TRUE(reader.Eof());
    EXPECT_EQ(reader.ReadLine(), "");
  }
}

TEST(CaptureLineReader, RewindsToWhereALineBegan) {
  MemoryFileSystem fs;
  fs.chunk = 5;
  fs.Add("f", "one\r\ntwo\nthree\n\r");
  auto source = fs.OpenForReading("f");
  CaptureLineReader reader(*source, false);
  EXPECT_EQ(reader.ReadLine(), "one");
  EXPECT_EQ(reader.Offset(), 5u);
  EXPECT_EQ(reader.ReadLine(), "two");
  // Offsets count bytes of the file, dropped CRs included: "one\r\n" takes 5 and "two\n" takes 4,
  // so this is 9.
  const std::uint64_t third = reader.Offset();
  EXPECT_EQ(reader.ReadLine(), "three");
  EXPECT_TRUE(reader.Eof());
  ASSERT_TRUE(reader.Rewind());
  EXPECT_EQ(reader.ReadLine(), "one");
  ASSERT_TRUE(reader.RewindTo(third));
  EXPECT_EQ(reader.ReadLine(), "three");
  EXPECT_TRUE(reader.Eof()) << "the CR after the last LF is no line";
  // The file has 16 bytes. Moving beyond its end succeeds and simply leaves the reader at the end.
  ASSERT_TRUE(reader.RewindTo(1000));
  EXPECT_TRUE(reader.Eof());

  // A failed rewind counts as a read error and also reports the end, so a loop that tests only Eof
  // still stops.
  fs.files["f"].failRewind = true;
  EXPECT_FALSE(reader.Rewind());
  EXPECT_TRUE(reader.ReadError());
  EXPECT_TRUE(reader.Eof());
}

// What the quick passes over lines must agree with: lines read one by one.
TEST(CaptureLineReader, PassesOverLinesInBulkAsReadingThemWould) {
  std::string text;
  for (int i = 0; i < 400; ++i) {
    text += std::string(static_cast<std::size_t>(i * 7 % 53), i % 3 == 0 ? ' ' : '1');
    if (i % 17 == 0) text += "Computer (?=Help)? :";
    // The G lies beyond the 255 characters that are kept, so it is in the raw bytes but not in the
    // line as read. Such a line does not belong in the expected list unless it also holds a "?".
    if (i % 29 == 0) text += std::string(300, 'x') + "G";
    text += i % 5 == 0 ? "\r\n" : "\n";
  }
  // The endings are a closed last line, a last line without a line feed, and CRs that form no
  // line, which give 400, 401 and 400 lines.
  for (const std::string& ending : {std::string(), std::string("tail"), std::string("\r\r")}) {
    const std::string bytes = text + ending;
    std::vector<std::size_t> expected;  // numbers of the lines that hold a "?" or a "G"
    std::size_t total = 0;
    for (const std::string& line : ReadAll(bytes, false, 65536)) {
      ++total;
      if (line.find_first_of("?G") != std::string::npos) expected.push_back(total);
    }
    for (const std::size_t chunk : {1u, 5u, 16u, 17u, 100u, 65536u}) {
      MemoryFileSystem fs;
      fs.chunk = chunk;
      fs.Add("f", bytes);
      auto source = fs.OpenForReading("f");
      CaptureLineReader reader(*source, false);
      std::vector<std::size_t> found;
      std::size_t number = 0;
      while (!reader.Eof()) {
        number += reader.SkipLinesWithout('?', 'G');
        // Skipping may have passed the last line. Reading on would give an extra empty line and
        // put the count out by one.
        if (reader.Eof()) break;
        ++number;
        // The line is searched again because skipping may stop at a line that does not qualify,
        // such as an unfinished last line.
        if (reader.ReadLine().find_first_of("?G") != std::string::npos) found.push_back(number);
      }
      EXPECT_EQ(found, expected) << "chunk " << chunk;
      EXPECT_EQ(number, total) << "chunk " << chunk;

      // From where any line began, the lines that follow it.
      ASSERT_TRUE(reader.Rewind());
      std::vector<std::uint64_t> offsets;
      while (!reader.Eof()) {
        // The offset must be taken before ReadLine moves past the line it belongs to.
        offsets.push_back(reader.Offset());
        reader.ReadLine();
      }
      ASSERT_EQ(offsets.size(), total) << "chunk " << chunk;
      const Lines all = ReadAll(bytes, false, 65536);
      for (const std::size_t from : {std::size_t{0}, std::size_t{17}, total - 1}) {
        ASSERT_TRUE(reader.RewindTo(offsets[from]));
        Lines rest;
        while (!reader.Eof()) rest.emplace_back(reader.ReadLine());
        EXPECT_EQ(rest, Lines(all.begin() + static_cast<std::ptrdiff_t>(from), all.end()))
            << "chunk " << chunk << ", from line " << from;
      }
    }
  }
}

TEST(CaptureLineReader, SkippingPassesALastLineWithItsLineFeedButStopsBeforeOneWithout) {
  struct Case {
    std::string bytes;
    std::uint64_t passed;
    bool eof;
  };
  // A last line without a line feed is not passed even though it holds neither character, so the
  // caller has to read it with ReadLine.
  const std::vector<Case> cases = {
      {"a\nb\n", 2, true},
      {"a\nb\r\n", 2, true},
      {"a\nb", 1, false},
      {"a\nG\n", 1, false},
  };
  for (const Case& c : cases) {
    MemoryFileSystem fs;
    fs.Add("f", c.bytes);
    auto source = fs.OpenForReading("f");
    CaptureLineReader reader(*source, false);
    EXPECT_EQ(reader.SkipLinesWithout('?', 'G'), c.passed) << c.bytes;
    EXPECT_EQ(reader.Eof(), c.eof) << c.bytes;
  }
}

// Stripping comes before the cut at 255 characters: colour codes use up no room, and a backspace
// after 256 x's removes the 256th and leaves 255. A backspace at the start of a line removes
// nothing.
TEST(CaptureLineReader, StripsTerminalSequencesAndBackspacesWhenAsked) {
  const std::string x300(300, 'x');
  // Some literals are split because a hex escape takes in every hex digit that follows: "\x07b"
  // would be one character, not a BEL and a b.
  const std::vector<std::pair<std::string, Lines>> cases = {
      {"\x1b[1;32mSector\x1b[0m  :", {"Sector  :"}},
      {"a\x1b[2J\x1b[Hb\x1b[K", {"ab"}},
      {"a\x1b[?25lb", {"ab"}},
      {"a\x1b]0;Trade session\x07"
       "b",
       {"ab"}},
      {"a\x1b]0;title\x1b\\b", {"ab"}},
      {"a\x1bPq#0;2\x1b\\b", {"ab"}},
      {"a\x1b(Bb\x1b)0", {"ab"}},
      {"a\x1b"
       "7b\x1b"
       "8",
       {"ab"}},
      {"\x1b\x1b[0mX", {"X"}},
      {"abc\b\bd", {"ad"}},
      {"\bab", {"ab"}},
      {"? : |\b/\b-\b\\\bP", {"? : P"}},
      {"a\x1b[3\r1mb", {"ab"}},
      {"a\x1b[31\nb", {"a", "b"}},  // a broken sequence ends with its line
      {"a\x1b]0;no end\nb", {"a", "b"}},
      {"a\x1b[12\x07"
       "b",
       {"a\x07"
        "b"}},  // a BEL cannot continue the sequence: it is text
      {"\x1b[32m" + x300 + "\x1b[0m", {std::string(255, 'x')}},
      {std::string(256, 'x') + "\b", {std::string(255, 'x')}},
      {std::string(255, 'x') + "\by", {std::string(254, 'x') + "y"}},
      {"\x1b[0m\n", {""}},
  };
  for (const std::size_t chunk : {1u, 4u, 65536u}) {
    for (const auto& [bytes, lines] : cases) {
      EXPECT_EQ(ReadAll(bytes, true, chunk), lines) << "chunk " << chunk << ": " << bytes;
    }
  }
}

// Read a byte at a time, every sequence goes through the stripper's states; read in one piece,
// most are passed over at once. Both must strip the same.
TEST(CaptureLineReader, StripsInOnePieceAsByteByByte) {
  // The fixed seed and the plain remainder give the same texts on every run and platform; the
  // standard's distributions may differ between libraries.
  std::mt19937 random(7);
  // ESC, "[" and ";" are repeated to make them more frequent, so that random texts often contain
  // whole or broken sequences.
  const std::string alphabet = "\x1b\x1b\x1b[[[;;;0123?! #(]P\\\x07mHKABJl\b\r\r\nab %";
  for (int text = 0; text < 300; ++text) {
    std::string bytes;
    // Sizes run from 0 to 399, so the larger chunk delivers the whole text at once.
    const int size = static_cast<int>(random() % 400);
    for (int i = 0; i < size; ++i) bytes += alphabet[random() % alphabet.size()];
    ASSERT_EQ(ReadAll(bytes, true, 65536), ReadAll(bytes, true, 1)) << bytes;
  }
}

}  // namespace
}  // namespace nvq
