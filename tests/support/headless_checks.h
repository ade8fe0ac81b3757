#pragma once

#include <gtest/gtest.h>

#include "ui/headless_terminal.h"

namespace nvq::test {

// Fails the running test when checks queued on the terminal never ran: the program ended, or
// the test stopped driving it, before it reached them. Declare it after the terminal, so that
// it looks when everything the test ran is over.
class EveryCheckRuns {
 public:
  explicit EveryCheckRuns(const ui::HeadlessTerminal& term) : term_(term) {}
  ~EveryCheckRuns() {
    EXPECT_EQ(term_.ChecksRun(), term_.ChecksQueued())
        << "of the checks queued on the headless screen, some never ran";
  }
  EveryCheckRuns(const EveryCheckRuns&) = delete;
  EveryCheckRuns& operator=(const EveryCheckRuns&) = delete;

 private:
  const ui::HeadlessTerminal& term_;
};

}  // namespace nvq::test
