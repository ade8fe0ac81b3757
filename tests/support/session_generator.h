#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

// A seeded generator of game sessions as a player's terminal program would capture them, and of
// CIM reports, over a generated universe. The same seed always gives the same bytes; the plain
// and the coloured variant of a session differ only by terminal control codes, backspaces and
// line ends.
namespace nvq::bench {

struct GeneratedPort {
  std::string name;
  int portClass = 0;               // 1..8
  std::array<int, 3> amount = {};  // negative: the port buys
  std::array<int, 3> percent = {};
};

struct GeneratedUniverse {
  int sectorCount = 0;
  std::vector<std::vector<std::uint16_t>> warps;    // by sector number, ascending
  std::vector<std::optional<GeneratedPort>> ports;  // by sector number
  std::vector<std::string> areas;                   // by sector number; empty: uncharted space
};

GeneratedUniverse GenerateUniverse(std::uint64_t seed, int sectorCount);

using ByteSink = std::function<void(std::string_view)>;

struct SessionOptions {
  std::uint64_t seed = 1;
  std::uint64_t targetBytes = 0;  // stop after about this many bytes, or
  int visits = 0;                 // after this many sector displays
  bool colour = false;            // colour, cursor codes and spinners, as a raw capture has them
  bool crlf = false;
};

// What a session showed, to check an evaluation against.
struct SessionFacts {
  std::set<int> displayed;  // sectors whose display was shown
  std::set<int> traded;     // sectors whose port trade report was shown
  std::set<int> coursed;    // sectors on a plotted course
};

SessionFacts WriteSession(const GeneratedUniverse& universe, const SessionOptions& options,
                          const ByteSink& sink);

// A session of about targetBytes through a universe of 5000 sectors made from seed, written to
// the file at path: a log that takes a program a while to evaluate.
void WriteSessionFile(const std::string& path, std::uint64_t seed, std::uint64_t targetBytes);

struct CimOptions {
  std::uint64_t seed = 1;
  double knownShare = 1.0;  // of the sectors, listed in the report
  // 0: one report. Else about this many bytes: reports one after the other, as a capture of
  // many sessions holds them, or with repeatLists one report whose lists repeat.
  std::uint64_t targetBytes = 0;
  bool repeatLists = false;
  bool crlf = false;
};

// CIM reports, each after a few lines of session: the prompt, the sector list, the port list.
void WriteCimReport(const GeneratedUniverse& universe, const CimOptions& options,
                    const ByteSink& sink);

// The class texts of classes 1..8, "BBS" .. "BBB".
std::string_view ClassLetters(int portClass);

}  // namespace nvq::bench
