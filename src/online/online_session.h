#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <string_view>

#include "online/com_driver.h"
#include "online/history_ring.h"
#include "online/session_log.h"

namespace nvq {

class SectorStore;
class FileSystem;
class OutputFiles;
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
  // How the lines arrived, for a prompt that is only taken once the game has answered a key
  // and stopped printing: the line feeds received so far, whether an escape character came in
  // the current line, and how long nothing has been received.
  struct Arrival {
    std::int64_t lines = 0;
    bool escape = false;
    std::chrono::milliseconds quiet{0};
  };
  virtual Arrival CurrentArrival() const = 0;
  // Lines completed since the session began: a job that reads every line compares it with the
  // count it has read (each pass completes at most one).
  virtual std::int64_t LinesCompleted() const = 0;
  // The session's clock, for a job that must notice a host that stopped answering.
  virtual std::chrono::steady_clock::time_point Now() const = 0;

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
  // Files written as the job goes (the CIM spool).
  virtual OutputFiles& Output() = 0;
  // The program's directory, with its trailing "/": the spool file and deadends.txt live there.
  virtual const std::string& ProgramDir() const = 0;
  // The CIM sequence of the settings ([online] cim_sequence).
  virtual const std::string& CimSequence() const = 0;

  // A uniformly drawn number in 1..upper, from the program's generator (seeded from the clock).
  virtual std::uint32_t RandomNumber(std::uint32_t upper) = 0;

  // A dead end was confirmed for sector; shows "Dead end N confirmed" and writes deadends.txt.
  virtual void ReportDeadEnd(std::uint16_t sector) = 0;

  // The job's state: Step 0 at start, 9999 finished; SubBase 20000 = no dialogue sequence
  // running.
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
  std::int64_t KeyLines = 0;    // the line feeds received when the computer was asked for
};

// One online job (OnlineMode 1..4): its step procedure, called once per session pass while
// Step < 9999, and whatever the job keeps beside the session's fields (the spool file).
class OnlineJob {
 public:
  virtual ~OnlineJob() = default;
  virtual void StepProcedure(OnlineJobContext& session, OnlineProgramState& program) = 0;
  // The job ended on an error of its own (the CIM spool not written), not on success.
  virtual bool Failed() const { return false; }
};

// The job of OnlineMode 1 (update via CIM), 2 (linear), 3 (centered), 4 (dead-end) or 5
// (complete mapping, with the default settings and no state file).
std::unique_ptr<OnlineJob> MakeOnlineJob(int onlineMode);

// What a session uses of the program. All of it outlives the session.
struct OnlineSessionServices {
  SectorStore& store;
  FileSystem& files;
  OutputFiles& output;  // the session log and deadends.txt
  Clock& clock;
  std::mt19937& random;    // seeded from the clock at start-up
  std::string programDir;  // with its trailing "/"
  std::string cimSequence;
};

// Told what a session shows, as it happens (the CLI prints it; the dialog redraws).
struct OnlineSessionListener {
  std::function<void(const std::string& status)> status;
  std::function<void(std::uint16_t sector)> deadEnd;
};

// One online session without a screen: opens the line unless the driver's connection is still
// live, opens the log, cuts what the host sends into lines kept in a ring of 100, writes every
// byte to the log and calls the job's step procedure once per pass. It works on the connection
// it began with for its whole life; when that connection ends, so does the job. The connection
// stays open when the session ends: the game is where the job left it, and the line the host
// had begun (its prompt) is the current line of the next session.
class OnlineSession final : public OnlineJobContext {
 public:
  static constexpr std::string_view kPausedText = "P A U S E D";
  static constexpr std::string_view kLogFailedText = "Session log not written: ";
  // Shown when no prompt of the game has come and the host has been quiet for kPromptPatience:
  // it waits for a login, which only the player's client on the proxy can give.
  static constexpr std::string_view kAwaitingPromptText =
      "Waiting for the game's command prompt - log in through the proxy first";
  static constexpr std::chrono::seconds kPromptPatience{2};

  // settings: the line to open; nullopt when the driver already holds the connection to use.
  OnlineSession(OnlineSessionServices services, ComDriver& driver,
                std::optional<LineSettings> settings, int onlineMode,
                std::unique_ptr<OnlineJob> job);
  ~OnlineSession() override;
  OnlineSession(const OnlineSession&) = delete;
  OnlineSession& operator=(const OnlineSession&) = delete;

  void SetListener(OnlineSessionListener listener) { listener_ = std::move(listener); }

  struct PassResult {
    bool ran = false;            // the session was running: it read and stepped the job
    bool lineCompleted = false;  // a line feed ended the reading
    bool moreWaiting = false;    // received bytes wait to be read
    std::size_t bytesRead = 0;
    // The job moved on (its step or the sector it works on changed): its next step may act on
    // the lines as they stand, without new input.
    bool jobMoved = false;
    // Whether another pass should follow at once rather than after a wait for input.
    bool Busy() const { return ran && (lineCompleted || moreWaiting || jobMoved); }
  };
  // One pass: reads until a line is complete or nothing more waits, then steps the job.
  PassResult Pass();

  // Reads what the connection has now into the log and the history, without a job step, at
  // most kPassBytes; the bytes read. Called before a line is closed, so the log holds all the
  // host sent.
  std::size_t Drain();

  void Start();
  void Pause();
  bool Running() const { return running_; }
  bool JobFinished() const { return Step >= kStepFinished; }
  // The job ended because the line could not be opened, failed or was closed by the host.
  bool LineLost() const { return lineLost_; }
  // The job finished on an error of its own ("I/O Error").
  bool JobFailed() const { return job_ != nullptr && job_->Failed(); }
  // The line was open at some time (a lost line then broke off rather than failed to open).
  bool LineWasOpen() const { return lineSeenOpen_; }
  // Stopped by the job's failure pause and not started again since.
  bool FailurePaused() const { return failurePaused_; }
  const std::string& SavedStatus() const { return savedStatus_; }

  const HistoryRing& History() const { return history_; }
  std::int64_t LinesReceived() const { return linesReceived_; }
  std::chrono::seconds Elapsed() const;
  // Minutes and seconds, two digits each at least: "00:07", "125:07".
  static std::string ElapsedText(std::chrono::seconds elapsed);
  const std::string& LogPath() const { return log_->Path(); }
  // The line's descriptor to wait on while the session reads; -1 when there is none to wait on.
  int WaitDescriptor() const;
  // Whether the session's line waits to write: a connect under way or keys without room yet.
  bool LineWantsWrite() const {
    return connection_ != nullptr && !lineLost_ && connection_->Line().WantsWrite();
  }
  // The descriptor of the session's connection whether it runs or not; -1 without one.
  int LineDescriptor() const {
    return connection_ != nullptr ? connection_->Line().Descriptor() : -1;
  }

  // OnlineJobContext.
  std::string_view CurrentLine() const override { return history_.Current(); }
  std::string_view PreviousLine(int j) const override { return history_.Previous(j); }
  Arrival CurrentArrival() const override;
  std::int64_t LinesCompleted() const override { return linesReceived_; }
  std::chrono::steady_clock::time_point Now() const override;
  void ShowStatus(std::string_view text) override;
  const std::string& StatusText() const override { return status_; }
  void SendText(std::string_view bytes) override;
  void SendNumber(unsigned number) override;
  void FailurePause() override;
  SectorStore& Store() override { return services_.store; }
  FileSystem& Files() override { return services_.files; }
  OutputFiles& Output() override { return services_.output; }
  const std::string& ProgramDir() const override { return services_.programDir; }
  const std::string& CimSequence() const override { return services_.cimSequence; }
  std::uint32_t RandomNumber(std::uint32_t upper) override;
  void ReportDeadEnd(std::uint16_t sector) override;

 private:
  // The most bytes one pass reads: however long a line the host sends, the job, the time limit
  // and the screen get their turn.
  static constexpr std::size_t kPassBytes = 16 * 1024;

  // Reads until a line feed (when oneLine), the pass's budget or nothing more waits; true when
  // a line feed ended it.
  bool Read(bool oneLine);
  bool JobMayStep();
  // Says what the job waits for when the game's prompt is slow to come.
  void WatchForPrompt();
  void CheckLine();
  bool LineOpen() const;
  // "COM 1 (telnet://127.0.0.1:2002)", or the line's name for a connection lent by the proxy.
  std::string LineTitle() const;
  // "Connected to COM 1 (telnet://...)", or "Opened COM 1 (/dev/ttyS0)" for a serial device.
  std::string OpenedText() const;

  OnlineSessionServices services_;
  std::shared_ptr<GameConnection> connection_;  // null when the driver had none to give
  int port_ = 0;
  bool ownLine_ = false;  // opened with the Modem options (a COM port), not lent
  std::unique_ptr<OnlineJob> job_;
  OnlineSessionListener listener_;

  HistoryRing history_;
  std::shared_ptr<SessionLog> log_;  // shared with the connection once the session has ended
  std::string received_;             // the bytes of one pass, for the log
  std::string status_;
  std::string savedStatus_;
  std::chrono::steady_clock::time_point start_;
  // When the line was lost: the time counter stops there.
  std::optional<std::chrono::steady_clock::time_point> stoppedAt_;
  // Since when the open line has brought nothing while the session ran.
  std::optional<std::chrono::steady_clock::time_point> quietSince_;
  bool promptSeen_ = false;
  bool awaitingShown_ = false;
  std::string statusBeforeAwaiting_;
  std::int64_t linesReceived_ = 0;
  std::chrono::steady_clock::time_point lastReceived_;
  bool running_ = true;
  bool failurePaused_ = false;
  bool lineSeenOpen_ = false;
  bool lineLost_ = false;
};

}  // namespace nvq
