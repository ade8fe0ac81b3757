// The online session's line assembly. Whatever the host sends and however the line hands it
// over, the session log holds exactly the bytes received, one line is counted per line feed,
// the kept lines are at most 100 characters without CR or LF, and what is kept does not depend
// on how the bytes were cut into packets.
#include <algorithm>
#include <memory>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz_support.h"
#include "online/com_driver.h"
#include "online/online_session.h"
#include "online/scripted_session.h"
#include "support/manual_clock.h"
#include "support/memory_file_system.h"
#include "support/scripted_line.h"
#include "support/universe_fixture.h"

namespace {

// A job that only looks at the lines, so that the pass reads and steps as in a real session.
class LookingJob final : public nvq::OnlineJob {
 public:
  void StepProcedure(nvq::OnlineJobContext& session, nvq::OnlineProgramState&) override {
    nvq::fuzz::Require(session.CurrentLine().size() <= nvq::HistoryRing::kLineLength,
                       "the line being received is at most 100 characters");
  }
};

struct Outcome {
  std::string log;
  std::int64_t linesReceived = 0;
  std::vector<std::string> history;
};

Outcome Receive(std::string_view stream, std::size_t packetSize) {
  using nvq::fuzz::Require;
  // The job only looks, so one universe serves every run.
  static nvq::test::Universe universe{1000, 1000};
  nvq::test::MemoryFileSystem fs;
  nvq::test::MemoryOutputFiles output{fs};
  nvq::test::ManualClock clock;
  std::mt19937 random{7};
  nvq::test::ScriptedOpener opener;
  nvq::ComDriver driver{opener};
  Outcome outcome;
  std::string logPath;
  {
    nvq::OnlineSession session(
        nvq::OnlineSessionServices{universe.store(), fs, output, clock, random, "/nvq/", "cim"},
        driver, nvq::LineSettings{}, 2, std::make_unique<LookingJob>());
    logPath = session.LogPath();
    Require(!logPath.empty(), "the session log is open");
    // Each packet arrives and is read to the end before the next one; a pass reads up to one
    // line feed, so there is at most one pass per byte and one more to find nothing.
    std::size_t at = 0;
    do {
      opener.line->Host(stream.substr(at, packetSize));
      std::size_t passes = 0;
      while (session.Pass().Busy()) {
        Require(++passes <= stream.size() + 2, "the passes find an end");
      }
      at += packetSize;
    } while (at < stream.size());
    outcome.linesReceived = session.LinesReceived();
    const nvq::HistoryRing& history = session.History();
    for (int k = 1; k <= history.LineCount(); ++k) outcome.history.emplace_back(history.Line(k));
  }
  outcome.log = fs.files[logPath].bytes;
  return outcome;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using nvq::fuzz::Require;
  const std::string_view stream = nvq::fuzz::Text(data, size);
  const Outcome whole = Receive(stream, size == 0 ? 1 : size);
  const Outcome packets = Receive(stream, nvq::fuzz::ReadPieceSize(stream));
  for (const Outcome* outcome : {&whole, &packets}) {
    Require(outcome->log == stream, "the log holds the bytes received, in order");
    Require(outcome->linesReceived == std::count(stream.begin(), stream.end(), '\n'),
            "one line is counted per line feed");
    for (const std::string& line : outcome->history) {
      Require(line.size() <= nvq::HistoryRing::kLineLength, "a kept line is at most 100 long");
      Require(line.find_first_of("\r\n") == std::string::npos, "a kept line holds no CR or LF");
    }
  }
  Require(whole.history == packets.history, "the kept lines do not depend on the packet cuts");
  return 0;
}
