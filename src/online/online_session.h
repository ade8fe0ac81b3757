#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "online/com_driver.h"

namespace nvq {

class SectorStore;
class FileSystem;
class Clock;

// What the job step procedures of an online session work on: the received lines, the status,
// the keystrokes to the game, the job's step machine and its fields. The session core
// (OnlineSession) owns it; the jobs and the dialogue primitives are called from its pass and
// only through this face.
class OnlineJobContext {
 public:
  virtual ~OnlineJobContext() = default;

  // The line still being received (previous line 0), and previous line j = 1, 2, ...; a line
  // that does not exist reads as empty.
  virtual std::string_view CurrentLine() const = 0;
  virtual std::string_view PreviousLine(int j) const = 0;

  virtual void ShowStatus(std::string_view text) = 0;
  virtual const std::string& StatusText() const = 0;

  // Keystrokes to the game: the bytes unchanged, a number as decimal text followed by CR.
  virtual void SendText(std::string_view bytes) = 0;
  virtual void SendNumber(unsigned number) = 0;

  // The failure pause: the log is flushed (and stays open), the status saved, "P A U S E D"
  // shown and the session stops running until Start.
  virtual void FailurePause() = 0;

  virtual SectorStore& Store() = 0;
  virtual FileSystem& Files() = 0;
  // The program's directory, with its trailing "/": the spool file and deadends.txt live there.
  virtual const std::string& ProgramDir() const = 0;
  // The CIM sequence of the settings ([online] cim_sequence).
  virtual const std::string& CimSequence() const = 0;

  // A uniformly drawn number in 1..upper, from the program's generator (seeded from the clock).
  virtual std::uint32_t RandomNumber(std::uint32_t upper) = 0;

  // A dead end was confirmed for sector; shows "Dead end N confirmed" and writes deadends.txt.
  virtual void ReportDeadEnd(std::uint16_t sector) = 0;

  // The job's state (Part names kept): Step 0 at start, 9999 finished; SubBase 20000 = no
  // dialogue sequence running.
  static constexpr std::uint16_t kStepFinished = 9999;
  static constexpr std::uint16_t kNoSubBase = 20000;
  std::uint16_t OnlineMode = 0;
  std::uint16_t Step = 0;
  std::uint16_t SubBase = kNoSubBase;
  std::string LastLine;
  bool CenterToggle = false;
  std::uint16_t WorkSector = 0;
  std::uint16_t NextSector = 0;
  std::uint16_t RandomTarget = 0;
  std::uint16_t Tries = 0;
  std::uint16_t Neighbour = 0;  // the dead-end candidate's neighbour N
};

// Program-wide online state that outlives one session: the computer prompt reached once.
struct OnlineProgramState {
  bool ComputerReady = false;
};

// One online job (OnlineMode 1..4): its step procedure, called once per session pass while
// Step < 9999, and whatever the job keeps beside the session's fields (the spool file).
class OnlineJob {
 public:
  virtual ~OnlineJob() = default;
  virtual void StepProcedure(OnlineJobContext& session, OnlineProgramState& program) = 0;
};

// The job of OnlineMode 1 (update via CIM), 2 (linear), 3 (centered) or 4 (dead-end).
std::unique_ptr<OnlineJob> MakeOnlineJob(int onlineMode);

}  // namespace nvq
