// The quick reading of CIM lines in the usual layout, and the evaluation that uses it, against
// the field by field reading and a literal evaluation of the same text.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "capture/capture_line_reader.h"
#include "capture/capture_progress.h"
#include "capture/capture_scanning.h"
#include "capture/capture_store_updates.h"
#include "capture/capture_test_support.h"
#include "capture/cim_usual_lines.h"
#include "capture/recording_feedback.h"
#include "support/memory_file_system.h"
#include "support/session_generator.h"
#include "universe/database_file.h"
#include "universe/text_helpers.h"

namespace nvq {
namespace {

using test::Capture;
using test::Universe;

constexpr const char* kPrompt = "Computer command [TL=01:58:12]:[1] (?=Help)? : ";

// A line as the unread bytes of a reader hold it: its line end, the next line, and readable bytes
// beyond them that must not be taken for part of it. Also what ReadLine reads from them.
class UnreadText {
 public:
  UnreadText(std::string_view line, std::string_view lineEnd)
      : bytes_(std::string(line) + std::string(lineEnd) + "   7 1234 5678\n"),
        size_(bytes_.size()) {
    test::MemoryFileSystem fs;
    fs.Add("f", bytes_);
    const std::unique_ptr<ByteSource> source = fs.OpenForReading("f");
    CaptureLineReader reader(*source, false);
    read_ = reader.ReadLine();
    bytes_ += std::string(CaptureLineReader::kReadableBeyondUnread, '9');
  }
  std::string_view Text() const { return {bytes_.data(), size_}; }
  // The first line as ReadLine reads it, and where the next one begins.
  const std::string& Read() const { return read_; }
  std::size_t Next() const { return bytes_.find('\n') + 1; }

 private:
  std::string bytes_;
  std::size_t size_;
  std::string read_;
};

// Reads the line as the evaluation does when it is in the usual layout; false when it is not.
// Then checks that it is the line ReadLine reads and that the field by field reading of that
// line gives the same fields and validity.
bool SectorLineAgrees(std::string_view line, std::string_view lineEnd, const SectorStore& store) {
  const UnreadText text(line, lineEnd);
  CimSectorNumbers numbers;
  bool valid = false;
  const UsualCimLine usual = ReadUsualCimSectorLine(text.Text(), store, numbers, valid);
  if (usual.lineEnd == 0) return false;
  const std::string& read = text.Read();
  EXPECT_EQ(usual.size, read.size()) << '"' << line << '"';
  EXPECT_EQ(usual.size + usual.lineEnd, text.Next()) << '"' << line << '"';
  CimSectorFields fields;
  const bool literal = ReadCimSectorLine(read, store, fields);
  EXPECT_EQ(valid, literal) << '"' << line << '"';
  if (literal) {
    // The numbers of a valid line are what its record takes.
    EXPECT_EQ(numbers.sector, fields.sector) << '"' << line << '"';
    for (int i = 0; i < kWarpSlots; ++i) {
      EXPECT_EQ(numbers.warps[i], fields.warps[i]) << '"' << line << "\" warp " << i + 1;
    }
  }
  return true;
}

bool PortLineAgrees(std::string_view line, std::string_view lineEnd, const SectorStore& store) {
  const UnreadText text(line, lineEnd);
  PortRecord record;
  bool valid = false;
  const UsualCimLine usual = ReadUsualCimPortLine(text.Text(), store, record, valid);
  if (usual.lineEnd == 0) return false;
  const std::string& read = text.Read();
  EXPECT_EQ(usual.size, read.size()) << '"' << line << '"';
  EXPECT_EQ(usual.size + usual.lineEnd, text.Next()) << '"' << line << '"';
  EXPECT_NE(Columns(read, 6, 6), "0") << '"' << line << '"';
  CimPortFields fields;
  const bool literal = ReadCimPortLine(read, store, fields);
  EXPECT_EQ(valid, literal) << '"' << line << '"';
  if (literal) {
    EXPECT_EQ(record.Sector, fields.sector) << '"' << line << '"';
    for (int c = 0; c < 3; ++c) {
      EXPECT_EQ(test::Field(record.Amount[c]), fields.amount[c])
          << '"' << line << "\" product " << c + 1;
      EXPECT_EQ(record.Percent[c], fields.percent[c]) << '"' << line << "\" product " << c + 1;
    }
    EXPECT_EQ(record.Class, ClassFromTrades(record)) << '"' << line << '"';
  }
  return true;
}

TEST(UsualCimLines, SectorLinesReadAsFieldByField) {
  Universe u(1000, 1000);
  const std::vector<std::pair<const char*, bool>> cases = {
      // Read at once: each a sector number and whole warp fields, right-aligned.
      {"   1    2    3    4    5    6    7", true},
      {"   1    2    3", true},
      {"   1", true},
      {"1000 1000", true},
      {"   1 0999    0", true},
      {"   0    2", true},            // sector 0: invalid
      {"1001    2", true},            // above SectorCount
      {"   1 1001", true},            // a warp above SectorCount
      {"   1    2         4", true},  // warp 3 empty, warp 4 present
      {"   1    2    0    4", true},
      {"   1    0", true},
      {"   1         ", false},  // ends within a field
      {"9999 9999 9999 9999 9999 9999 9999", true},
      {"123456789", true},  // a number wider than four columns: the fields apart by blanks
      // Read field by field: anything else.
      {"", false},
      {"   1   -1", false},
      {"   1x   2", false},
      {"   1    2x   3", false},
      {"  12ab", false},
      {"   1  - 5", false},
      {"   1  3 4", false},
      {"   1 12  ", false},
      {"   1    2    3    4    5    6    7 trailing text", false},
      {"   1\t   2", false},
      {"   1\r   2", false},
  };
  for (const auto& [line, usual] : cases) {
    for (const std::string_view lineEnd : {"\n", "\r\n"}) {
      EXPECT_EQ(SectorLineAgrees(line, lineEnd, u.store()), usual) << '"' << line << '"';
    }
  }
  // A lone CR does not end a line; the reader joins what follows.
  EXPECT_FALSE(SectorLineAgrees("   1    2", "\r", u.store()));
}

// A port line of these fields: amounts of six columns, percents of three.
std::string PortLine(std::string_view sector, std::array<std::string_view, 3> amounts,
                     std::array<std::string_view, 3> percents, char gap = ' ', char mark = '%') {
  std::string line(sector);
  for (int c = 0; c < 3; ++c) {
    line += gap;
    line += amounts[c];
    line += gap;
    line += percents[c];
    line += mark;
  }
  return line;
}

TEST(UsualCimLines, PortLinesReadAsFieldByField) {
  Universe u(1000, 1000);
  const std::array<std::string_view, 3> kSome = {"  1000", "  1000", "  1000"};
  const std::array<std::string_view, 3> kHalf = {" 50", " 50", " 50"};
  auto amounts = [](std::string_view fuel) {
    return std::array<std::string_view, 3>{fuel, "  1000", "- 1000"};
  };
  const std::vector<std::pair<std::string, bool>> cases = {
      // Read at once: a sign column, right-aligned numbers, "%" signs, blanks between.
      {PortLine("   1", {"- 2430", "  1910", "- 1260"}, {"100", " 86", " 61"}), true},
      {PortLine("   1", {"-    0", "     0", "     0"}, {"  0", "  0", "  0"}), true},
      {PortLine("   1", amounts("-     "), kHalf), true},  // "-" alone reads as 0
      {PortLine("   1", amounts("      "), kHalf), true},
      {PortLine("   1", amounts("-10000"), kHalf), true},
      {PortLine("   1", amounts(" 10000"), kHalf), true},
      {PortLine("   1", amounts("  9999"), kHalf), true},
      {PortLine("   1", amounts("- 9999"), kHalf), true},
      {PortLine("   1", amounts(" 32767"), kHalf), true},
      {PortLine("   1", amounts(" 32768"), kHalf), true},  // beyond: TextToInt gives 0
      {PortLine("   1", amounts("-32768"), kHalf), true},
      {PortLine("   1", amounts("-32769"), kHalf), true},
      {PortLine("   1", amounts(" 99999"), kHalf), true},
      {PortLine("   1", amounts("-  007"), kHalf), true},
      {PortLine("   1", kSome, {"101", " 50", " 50"}), true},
      {PortLine("   1", kSome, {"100", "  0", "000"}), true},
      {PortLine("   0", kSome, kHalf), true},
      {PortLine("1001", kSome, kHalf), true},
      {PortLine("9999", kSome, kHalf), true},
      // Read field by field: anything else.
      {PortLine("   1", amounts(" -9999"), kHalf), false},  // the sign not in column 6
      {PortLine("   1", amounts("0    0"), kHalf), false},  // "0" in column 6
      {PortLine("   1", amounts("123456"), kHalf), false},
      {PortLine("   1", amounts("  10 0"), kHalf), false},
      {PortLine("   1", amounts(" 12ab "), kHalf), false},
      {PortLine("   1", amounts(" 12   "), kHalf), false},
      {PortLine("   1", amounts("--  12"), kHalf), false},
      {PortLine("   1", kSome, {" -1", " 50", " 50"}), false},
      {PortLine("   1", kSome, {"50 ", " 50", " 50"}), false},
      {PortLine("   1", kSome, kHalf, 'x'), false},  // columns that are not examined
      {PortLine("   1", kSome, kHalf, ' ', '#'), false},
      {PortLine("  1a", kSome, kHalf), false},
      {PortLine("   1", kSome, kHalf) + " ", false},
      {PortLine("   1", kSome, kHalf).substr(0, 39), false},
      {"", false},
  };
  for (const auto& [line, usual] : cases) {
    for (const std::string_view lineEnd : {"\n", "\r\n"}) {
      EXPECT_EQ(PortLineAgrees(line, lineEnd, u.store()), usual) << '"' << line << '"';
    }
  }
}

// Sector numbers of five digits: lines of blanks and digits are read at once as the fields apart
// by blanks that they are; port lines in the layout one column further on.
TEST(UsualCimLines, LinesOfFiveDigitSectorsReadAsFieldByField) {
  Universe u(30000, 1000);
  const std::vector<std::pair<std::string, bool>> sectorCases = {
      {"12345 12346  234", true},
      {"12345", true},
      {"   1 12345", true},
      {"29999 30000 30001", true},  // a warp above SectorCount
      {"30001    1", true},
      {"12345     0 12346", true},  // a warp after an empty one
      {"12345    0", true},
      {" 12345   1   2   3   4   5   6", true},  // a seventh warp
      {"12345 1 2 3 4 5 6", true},
      {"12345 1234567", true},  // too many digits for a number
      {"123456    1", true},
      {"00012345 1", true},
      {"12345 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15", true},
      {"12345  ", true},
      {"12345 12346 12347 12348 12349 12350 12351 12352 1", false},  // beyond the columns read
      {"12345	1", false},
      {"12345 -1", false},
      {"12345 1x", false},
  };
  for (const auto& [line, usual] : sectorCases) {
    for (const std::string_view lineEnd : {"\n", "\r\n"}) {
      EXPECT_EQ(SectorLineAgrees(line, lineEnd, u.store()), usual) << '"' << line << '"';
    }
  }
  const std::array<std::string_view, 3> kSome = {"  1000", "- 1000", "  1000"};
  const std::array<std::string_view, 3> kHalf = {" 50", " 50", "100"};
  auto amounts = [](std::string_view fuel) {
    return std::array<std::string_view, 3>{fuel, "  1000", "- 1000"};
  };
  auto percents = [](std::string_view fuel) {
    return std::array<std::string_view, 3>{fuel, " 50", " 50"};
  };
  const std::vector<std::pair<std::string, bool>> portCases = {
      {PortLine("12345", {"- 2430", "  1910", "- 1260"}, {"100", " 86", " 61"}), true},
      {PortLine("30000", amounts("-    0"), percents("  0")), true},
      {PortLine("30001", kSome, kHalf), true},
      {PortLine("00001", kSome, kHalf), true},
      {PortLine("99999", kSome, kHalf), true},
      {PortLine("12345", amounts("-10000"), kHalf), true},
      {PortLine("12345", amounts(" 99999"), kHalf), true},
      {PortLine("12345", amounts("-00007"), kHalf), true},
      {PortLine("12345", kSome, percents("101")), true},
      // Read field by field: where the fields apart by blanks may read otherwise than columns.
      {PortLine("12345", amounts("-     "), kHalf), false},
      {PortLine("12345", amounts("      "), kHalf), false},
      {PortLine("12345", amounts("  10  "), kHalf), false},
      {PortLine("12345", kSome, percents("   ")), false},
      {PortLine("12345", kSome, percents("5  ")), false},
      {PortLine("12345", amounts(" -  12"), kHalf), false},
      {PortLine(" 1234", kSome, kHalf), false},
      {PortLine("1234 ", kSome, kHalf), false},
      {PortLine("123456", kSome, kHalf), false},
      {PortLine("12345", kSome, kHalf) + " ", false},
      {PortLine("12345", kSome, kHalf, ' ', '#'), false},
  };
  for (const auto& [line, usual] : portCases) {
    for (const std::string_view lineEnd : {"\n", "\r\n"}) {
      EXPECT_EQ(PortLineAgrees(line, lineEnd, u.store()), usual) << '"' << line << '"';
    }
  }
}

TEST(UsualCimLines, TradeClassesAreThoseOfTheStore) {
  Universe u(1000, 1000);
  for (int bought = 0; bought < 8; ++bought) {
    for (const int size : {0, 1, 9999}) {
      const std::uint16_t k = u.Port(1, kBlankPortClass, bought & 4 ? -size : size,
                                     bought & 2 ? -size : size, bought & 1 ? -size : size);
      u->SetClassFromTrades(k);
      PortRecord port;
      u->ReadPortInto(port, k);
      EXPECT_EQ(ClassFromTrades(port), port.Class) << bought << " " << size;
    }
  }
}

// Random lines near the usual layout: fields of any sort, cut anywhere, other characters here and
// there. Every line read at once must read as field by field.
std::string RandomField(std::mt19937& random, int width, bool sign) {
  static const char* const kOdd[] = {"12ab", "- 5", " 3 4", "-1", "1 ", "99999", "  -",
                                     "--5",  "0",   "x",    "",   "00", "- ",    "123456789"};
  std::string field;
  switch (random() % 5) {
    case 0:
    case 1: {
      const int digits = static_cast<int>(random() % (width + 1));
      for (int i = 0; i < digits; ++i) field += static_cast<char>('0' + random() % 10);
      break;
    }
    case 2:
      field = kOdd[random() % std::size(kOdd)];
      break;
    case 3:
      field = std::to_string(random() % 40000);
      break;
    default:
      break;
  }
  if (sign && random() % 2 == 0) field = "-" + std::string(random() % 3, ' ') + field;
  if (static_cast<int>(field.size()) < width) {
    field.insert(0, static_cast<std::size_t>(width) - field.size(), ' ');
  }
  return field.substr(0, static_cast<std::size_t>(width));
}

std::string Disturbed(std::mt19937& random, std::string line) {
  if (random() % 4 == 0 && !line.empty()) {
    static const char kOdd[] = {'x', '-', ' ', '0', '9', '\t', '\r', '%', '\x80'};
    line[random() % line.size()] = kOdd[random() % std::size(kOdd)];
  }
  if (random() % 6 == 0) line.resize(random() % (line.size() + 1));
  if (random() % 10 == 0) line += " more";
  return line;
}

TEST(UsualCimLines, RandomLinesReadAsFieldByField) {
  Universe u(5000, 2000);
  std::mt19937 random(20240611);
  int sectorLinesRead = 0;
  int portLinesRead = 0;
  constexpr int kLines = 100000;
  for (int n = 0; n < kLines && !HasFailure(); ++n) {
    std::string sector = RandomField(random, 4, false);
    const int warps = static_cast<int>(random() % 7);
    for (int i = 0; i < warps; ++i) sector += " " + RandomField(random, 4, false);
    const std::string_view lineEnd = random() % 3 == 0 ? "\r\n" : "\n";
    sectorLinesRead += SectorLineAgrees(Disturbed(random, sector), lineEnd, u.store()) ? 1 : 0;

    std::string port = RandomField(random, 4, false);
    for (int c = 0; c < 3; ++c) {
      port += " " + RandomField(random, 6, true) + " " + RandomField(random, 3, false) + "%";
    }
    portLinesRead += PortLineAgrees(Disturbed(random, port), lineEnd, u.store()) ? 1 : 0;
  }
  // Enough of them are in the usual layout to tell.
  EXPECT_GT(sectorLinesRead, kLines / 20);
  EXPECT_GT(portLinesRead, kLines / 50);
}

// Numbers of up to seven digits apart by blanks, and port lines of five-digit sectors.
TEST(UsualCimLines, RandomLinesOfWideNumbersReadAsFieldByField) {
  Universe u(30000, 2000);
  std::mt19937 random(20270101);
  auto number = [&random] {
    const auto digits = 1 + random() % (random() % 4 == 0 ? 7 : 5);
    std::string text;
    for (std::size_t i = 0; i < digits; ++i) text += static_cast<char>('0' + random() % 10);
    return random() % 8 == 0 ? std::string("0") : text;
  };
  int sectorLinesRead = 0;
  int portLinesRead = 0;
  constexpr int kLines = 100000;
  for (int n = 0; n < kLines && !HasFailure(); ++n) {
    std::string sector(random() % 3, ' ');
    const int fields = static_cast<int>(1 + random() % 9);
    for (int i = 0; i < fields; ++i) {
      if (i > 0) sector += std::string(1 + random() % 3, ' ');
      sector += number();
    }
    if (random() % 8 == 0) sector += std::string(1 + random() % 2, ' ');
    const std::string_view lineEnd = random() % 3 == 0 ? "\r\n" : "\n";
    sectorLinesRead += SectorLineAgrees(Disturbed(random, sector), lineEnd, u.store()) ? 1 : 0;

    // Mostly fields as the game prints them, each right-aligned with a digit at its end.
    auto field = [&](int width, bool sign) {
      if (random() % 8 == 0) return RandomField(random, width, sign);
      std::string digits = number().substr(0, static_cast<std::size_t>(width - (sign ? 1 : 0)));
      if (sign) digits.insert(0, 1, random() % 2 == 0 ? '-' : ' ');
      digits.insert(sign ? 1 : 0, static_cast<std::size_t>(width) - digits.size(), ' ');
      return digits;
    };
    std::string port = field(5, false);
    for (int c = 0; c < 3; ++c) port += " " + field(6, true) + " " + field(3, false) + "%";
    portLinesRead += PortLineAgrees(Disturbed(random, port), lineEnd, u.store()) ? 1 : 0;
  }
  EXPECT_GT(sectorLinesRead, kLines / 4);
  EXPECT_GT(portLinesRead, kLines / 20);
}

// What the evaluation of a CIM file comes to, step by step as the format describes it: every
// line read by ReadLine, every field by TextToInt, records stored through CurSector and CurPort.
CimEvaluationResult LiteralEvaluation(const std::string& fileName, bool showProgress,
                                      SectorStore& store, test::MemoryFileSystem& fs,
                                      OperationFeedback& feedback) {
  CimEvaluationResult result;
  const std::unique_ptr<ByteSource> source = fs.OpenForReading(fileName);
  result.opened = true;
  const std::uint64_t size = fs.FileSize(fileName).value_or(0);
  std::unique_ptr<ProgressBox> box;
  if (showProgress) box = feedback.NewProgressBox(kEvaluatingCimText, static_cast<double>(size));
  CaptureLineReader reader(*source, false);
  CaptureProgress progress(std::move(box), size);
  std::uint64_t position = 0;
  auto next = [&] {
    reader.ReadLine();
    position += reader.Line().size() + 2;
    progress.Refresh(position);
    return reader.Line();
  };
  std::uint32_t lineNumber = 0;
  std::uint32_t lastPrompt = 0;
  std::uint64_t reportEnd = 0;
  do {
    const std::string_view line = next();
    ++lineNumber;
    if (line.find("Computer") != std::string_view::npos &&
        line.find("(?=Help)? :") != std::string_view::npos) {
      lastPrompt = lineNumber;
      reportEnd = position;
    }
    if (line.find("ENDINTERROG") != std::string_view::npos) reportEnd = position;
  } while (!reader.Eof());
  result.reportFound = lastPrompt != 0;
  auto finish = [&] {
    result.readError = reader.ReadError();
    return result;
  };
  if (reader.ReadError() || !reader.Rewind()) return finish();
  position = 0;
  progress.Restart();
  progress.SetTotal(reportEnd);
  for (std::uint32_t i = 0; i < lastPrompt; ++i) next();
  if (lastPrompt == 0 || reader.Eof()) return finish();

  next();
  do {
    CimSectorFields fields;
    if (ReadCimSectorLine(reader.Line(), store, fields)) {
      store.GetSector(fields.sector);
      store.CurSector.Explored = 1;
      store.PutSector(fields.sector);
      for (int i = 0; i < kWarpSlots; ++i) {
        store.GetSector(fields.sector);
        store.CurSector.Warps[i] = static_cast<std::uint16_t>(fields.warps[i]);
        store.PutSector(fields.sector);
      }
    } else {
      ++result.invalidSectorLines;
    }
  } while (!next().empty() && !reader.Eof());
  while (!next().starts_with(':') && !reader.Eof()) {
  }
  if (reader.Eof()) return finish();
  next();
  do {
    const std::string_view line = reader.Line();
    if (Columns(line, 6, 6) == "0") continue;
    CimPortFields fields;
    if (!ReadCimPortLine(line, store, fields)) {
      ++result.invalidPortLines;
      continue;
    }
    store.GetSector(fields.sector);
    store.CurSector.HasPort = 1;
    store.CurSector.Explored = 1;
    store.PutSector(fields.sector);
    const std::uint16_t k = FindOrAddPort(store, fields.sector);
    if (k == 0) continue;
    store.GetPort(k);
    store.CurPort.Sector = static_cast<std::uint16_t>(fields.sector);
    for (int c = 0; c < 3; ++c) {
      store.CurPort.Amount[c] = static_cast<std::int16_t>(fields.amount[c]);
      store.CurPort.Percent[c] = static_cast<std::uint8_t>(fields.percent[c]);
    }
    store.PutPort(k);
    store.SetClassFromTrades(k);
  } while (!next().empty() && !reader.Eof());
  return finish();
}

// A generated capture of reports, disturbed line by line: odd fields, odd lines, empty lines,
// CR LF and lone CRs.
std::string DisturbedCapture(std::uint64_t seed, bool oneReport, int sectors = 1000,
                             double knownShare = 0.7) {
  const bench::GeneratedUniverse generated = bench::GenerateUniverse(seed, sectors);
  std::string text;
  bench::WriteCimReport(generated, {seed, knownShare, 60000, oneReport, false},
                        [&](std::string_view piece) { text += piece; });
  std::mt19937 random(static_cast<std::mt19937::result_type>(seed));
  static const char* const kOddLines[] = {"",
                                          "   0    1",
                                          "   1 0    0   0%      0   0%      0   0%",
                                          "  12ab 1 2",
                                          "   5 - 2430 100%   1910  86% - 1260  61%x",
                                          "   5  -999   0%   9999 100%      0   0%",
                                          kPrompt,
                                          ": ENDINTERROG"};
  std::string disturbed;
  std::size_t from = 0;
  while (from < text.size()) {
    std::size_t lineEnd = text.find('\n', from);
    if (lineEnd == std::string::npos) lineEnd = text.size();
    std::string line = text.substr(from, lineEnd - from);
    from = lineEnd + 1;
    const auto roll = random() % 1000;
    if (roll < 15) {
      line = Disturbed(random, line);
    } else if (roll < 18) {
      line = kOddLines[random() % std::size(kOddLines)];
    }
    disturbed += line;
    disturbed += random() % 3 == 0 ? "\r\n" : (random() % 50 == 0 ? "\n\r" : "\n");
  }
  return disturbed;
}

// A universe that has seen other reports before: explored sectors, ports, and with roomFor ports
// a port table that fills up on the way.
void FillBefore(Universe& u, std::uint64_t seed, int roomFor) {
  std::mt19937 random(static_cast<std::mt19937::result_type>(seed));
  for (int s = 1; s <= 1000; s += 1 + static_cast<int>(random() % 7)) {
    u.Warps(s, {static_cast<std::uint16_t>(1 + random() % 1000)}, random() % 2 == 0);
  }
  for (int s = 3; s <= 1000; s += 2 + static_cast<int>(random() % 3)) {
    u.Port(s, static_cast<std::uint8_t>(1 + random() % 8), -100, 200, -300);
  }
  if (roomFor > 0) {
    ASSERT_TRUE(u->SetPortCount(u->MaxPorts() - roomFor));
  }
}

// Reports whose lists run to the end of the file, ended in every way.
std::vector<std::string> ListsToTheEnd() {
  const std::vector<std::string> sectors = {kPrompt, "   1    2", "   2    1    3", "   3    1"};
  const std::vector<std::string> ports = {kPrompt,
                                          "   1    2",
                                          "",
                                          ": ",
                                          "   1 - 2430 100%   1910  86% - 1260  61%",
                                          "   2   1000  50%   1000  50%   1000  50%",
                                          "   3 -    1   1%      0   0%      1   1%"};
  std::vector<std::string> texts;
  for (const auto& lines : {sectors, ports}) {
    for (const std::string_view lineEnd : {"\n", "\r\n", "\n\r"}) {
      std::string text;
      for (const std::string& line : lines) text += line + std::string(lineEnd);
      texts.push_back(text);
      texts.push_back(text.substr(0, text.size() - lineEnd.size()));
    }
  }
  return texts;
}

TEST(CimEvaluation, GivesWhatTheLiteralEvaluationGives) {
  struct Text {
    std::string bytes;
    std::string name;
    int roomFor;  // in the port table, or 0: room enough
    int sectors = 1000;
  };
  std::vector<Text> texts;
  for (const std::uint64_t seed : {1u, 2u, 3u}) {
    for (const bool oneReport : {false, true}) {
      // Port lines that come again find their records; a full table takes no new ones.
      texts.push_back({DisturbedCapture(seed, oneReport),
                       "seed " + std::to_string(seed) + (oneReport ? " one report" : ""),
                       seed == 2 ? 40 : 0});
    }
  }
  // Most sector numbers of five digits.
  texts.push_back({DisturbedCapture(4, true, 30000, 0.05), "30000 sectors", 0, 30000});
  for (const std::string& text : ListsToTheEnd()) texts.push_back({text, text, 0});
  for (const Text& text : texts) {
    for (const std::size_t chunk : {7u, 1000u, 65536u}) {
      for (const bool showProgress : {false, true}) {
        Capture quick(text.sectors);
        Capture literal(text.sectors);
        FillBefore(quick.u, 7, text.roomFor);
        FillBefore(literal.u, 7, text.roomFor);
        quick.fs.chunk = literal.fs.chunk = chunk;
        quick.fs.Add("cim.log", text.bytes);
        literal.fs.Add("cim.log", text.bytes);
        test::RecordingFeedback quickFeedback;
        test::RecordingFeedback literalFeedback;
        const CimEvaluationResult a =
            EvaluateCimFile("cim.log", showProgress, quick.u.store(), quick.fs, quickFeedback);
        const CimEvaluationResult b = LiteralEvaluation("cim.log", showProgress, literal.u.store(),
                                                        literal.fs, literalFeedback);
        const std::string where =
            text.name + ", chunk " + std::to_string(chunk) + (showProgress ? ", progress" : "");
        EXPECT_EQ(a.reportFound, b.reportFound) << where;
        EXPECT_EQ(a.invalidSectorLines, b.invalidSectorLines) << where;
        EXPECT_EQ(a.invalidPortLines, b.invalidPortLines) << where;
        EXPECT_EQ(CimEvaluationMessages(a), CimEvaluationMessages(b)) << where;
        EXPECT_EQ(quick.Database(), literal.Database()) << where;
        EXPECT_EQ(std::memcmp(&quick.u->CurSector, &literal.u->CurSector, sizeof(SectorRecord)), 0)
            << where;
        EXPECT_EQ(std::memcmp(&quick.u->CurPort, &literal.u->CurPort, sizeof(PortRecord)), 0)
            << where;
        ASSERT_EQ(quickFeedback.boxes.size(), literalFeedback.boxes.size()) << where;
        if (showProgress) {
          EXPECT_EQ(quickFeedback.boxes[0].totals, literalFeedback.boxes[0].totals) << where;
          EXPECT_EQ(quickFeedback.boxes[0].positions, literalFeedback.boxes[0].positions) << where;
        }
      }
    }
  }
}

}  // namespace
}  // namespace nvq
