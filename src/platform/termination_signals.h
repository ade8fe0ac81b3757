#pragma once

#include <memory>
#include <string>

namespace nvq {

// SIGINT, SIGTERM and SIGHUP caught while the object lives and turned into a readable
// descriptor (a pipe the handler writes to), so that a loop waiting on descriptors wakes when
// the program is asked to end, and a loop that never waits can still ask cheaply.
class TerminationSignals {
 public:
  virtual ~TerminationSignals() = default;
  // Readable once a signal came; add it to every wait of the loop.
  virtual int Descriptor() const = 0;
  // True once one of the signals came.
  virtual bool Raised() = 0;
  // The first signal that came (SIGINT, SIGTERM or SIGHUP), 0 before any.
  virtual int Signal() const = 0;
};

// Catches the signals until the result is destroyed; one at a time in a process.
std::unique_ptr<TerminationSignals> CatchTerminationSignals();

// "SIGINT", "SIGTERM" or "SIGHUP"; "signal N" for any other.
std::string SignalName(int signal);

// The exit code of a program ended by signal: 128 + its number (130, 143, 129).
constexpr int ExitCodeOfSignal(int signal) {
  return 128 + signal;
}

}  // namespace nvq
