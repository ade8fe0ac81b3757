#pragma once

#include <gtest/gtest.h>

#include <string>

#include "support/headless_checks.h"
#include "support/manual_clock.h"
#include "ui/application.h"
#include "ui/headless_terminal.h"

namespace nvq::test {

// An application on an 80 x 25 headless screen with a clock that does not move by itself.
struct HeadlessApp {
  explicit HeadlessApp(int width = 80, int height = 25) : term(width, height), app(term, clock) {}

  // The screen, for failure messages.
  std::string Screen() const { return "\n" + term.Dump(); }

  ManualClock clock;
  ui::HeadlessTerminal term;
  EveryCheckRuns everyCheckRuns{term};
  ui::Application app;
};

}  // namespace nvq::test
