/*
 * Lets a capture test run a text through the log or CIM evaluation without touching the disk. A
 * Capture keeps its universe between calls, so a second Log or Cim works on top of what the first
 * one stored. Results are read back as plain copies with WarpsOf and PortOf, or as a whole with
 * Database.
 */
#pragma once

#include <array>
#include <initializer_list>
#include <string>
#include <string_view>

#include "capture/cim_evaluation.h"
#include "capture/log_evaluation.h"
#include "support/memory_file_system.h"
#include "support/universe_fixture.h"
#include "universe/database_file.h"

namespace nvq::test {

// The lines, each ended by LF.
inline std::string Lines(std::initializer_list<std::string_view> lines) {
  std::string text;
  for (std::string_view line : lines) {
    text += line;
    text += '\n';
  }
  return text;
}

inline std::array<std::uint16_t, kWarpSlots> WarpsOf(Universe& u, long n) {
  const SectorRecord rec = u.Sector(n);
  std::array<std::uint16_t, kWarpSlots> warps;
  for (int i = 0; i < kWarpSlots; ++i) warps[i] = rec.Warps[i];
  return warps;
}
using Warps = std::array<std::uint16_t, kWarpSlots>;

inline PortRecord PortOf(Universe& u, long n) {
  PortRecord port;
  // Needs a sector that has a port record: PortOfSector gives 0 for one without.
  u->ReadPortInto(port, u->PortOfSector(n));
  return port;
}

// A universe, of 1000 sectors and 1000 ports unless said, that captured texts are evaluated into.
class Capture {
 public:
  explicit Capture(int sectors = 1000, int ports = 1000) : u(sectors, ports) {}

  Universe u;
  MemoryFileSystem fs;
  SilentFeedback feedback;

  LogEvaluationResult Log(const std::string& text, CaptureOptions options = {}) {
    fs.Add("session.log", text);
    return EvaluateLogFile("session.log", u.store(), fs, feedback, options);
  }
  CimEvaluationResult Cim(const std::string& text) {
    fs.Add("cim.log", text);
    // Progress is off here; tests of the progress box call the evaluation themselves.
    return EvaluateCimFile("cim.log", false, u.store(), fs, feedback);
  }
  std::string Database() { return EncodeDatabase(u.store()); }
};

}  // namespace nvq::test
