#pragma once

#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "online/com_driver.h"
#include "online/online_session.h"
#include "platform/file_system.h"
#include "platform/output_file.h"
#include "support/manual_clock.h"
#include "support/scripted_line.h"
#include "support/temp_dir.h"
#include "support/universe_fixture.h"

namespace nvq::test {

// A job that only looks: it notes what it saw on every call and runs the test's step, if any.
class LookingJob final : public OnlineJob {
 public:
  struct Seen {
    std::string current;
    std::string previous1;
  };
  void StepProcedure(OnlineJobContext& session, OnlineProgramState& program) override {
    seen.push_back({std::string(session.CurrentLine()), std::string(session.PreviousLine(1))});
    if (step) step(session, program);
  }
  std::vector<Seen> seen;
  std::function<void(OnlineJobContext&, OnlineProgramState&)> step;
};

// A session over a scripted line in a temporary program directory.
struct SessionFixture {
  explicit SessionFixture(OutputFiles& outputFiles = RealOutputFiles()) : output(outputFiles) {}

  OnlineSession& Open(int mode = 2) {
    auto owned = std::make_unique<LookingJob>();
    job = owned.get();
    session = std::make_unique<OnlineSession>(
        OnlineSessionServices{u.store(), RealFileSystem(), output, clock, random, dir.path(),
                              "\xC4\xB3\xDA\xBF\xC0\xD9"
                              "cim"},
        driver, LineSettings{}, mode, std::move(owned));
    session->SetListener({[this](const std::string& s) { statuses.push_back(s); },
                          [this](std::uint16_t n) { deadEnds.push_back(n); }});
    return *session;
  }
  ScriptedLineState& Line() { return *opener.line; }
  // Passes until one finds nothing more to read (at most limit).
  int PassUntilDrained(int limit = 1000) {
    int passes = 0;
    while (passes < limit) {
      ++passes;
      if (!session->Pass().Busy()) break;
    }
    return passes;
  }

  OutputFiles& output;
  Universe u{1000, 1000};
  TempDir dir;
  ManualClock clock;
  std::mt19937 random{7};
  ScriptedOpener opener;
  ComDriver driver{opener};
  LookingJob* job = nullptr;
  std::unique_ptr<OnlineSession> session;
  std::vector<std::string> statuses;
  std::vector<std::uint16_t> deadEnds;
};

}  // namespace nvq::test
