#include <chrono>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <string>

#include "cli/cli_commands.h"
#include "online/cim_sequence.h"
#include "online/com_driver.h"
#include "online/complete_mapping_job.h"
#include "online/configured_line_opener.h"
#include "online/headless_session.h"
#include "online/line_address.h"
#include "online/online_session.h"
#include "online/stream_line.h"
#include "platform/clock.h"
#include "platform/descriptor_wait.h"
#include "platform/line_system.h"
#include "platform/output_file.h"
#include "platform/termination_signals.h"
#include "settings/options.h"
#include "settings/program_config.h"
#include "universe/database_file.h"

namespace nvq {
namespace {

// Exit codes beyond 0 (finished) and 1 (an error, or the line failed).
constexpr int kExitFailurePause = 3;
constexpr int kExitTimeLimit = 4;

struct OnlineArgs {
  std::string database;
  std::string line;
  std::string job;
  std::optional<std::string> cimSequence;
  std::optional<double> maxSeconds;
  std::string logDir;
  int sectors = 5000;
  int ports = 2000;
  int pipeline = CompleteMappingSettings::kDefaultPipeline;
  // Whether --sectors or --ports was given: an existing database must then be of that size.
  CLI::Option* sectorsOption = nullptr;
  CLI::Option* portsOption = nullptr;
};

const std::map<std::string, int>& JobModes() {
  static const std::map<std::string, int> modes = {
      {"cim", 1}, {"linear", 2}, {"centered", 3}, {"deadend", 4}, {"complete", 5}};
  return modes;
}

// A line opener for the one address of --line, whatever COM port the session asks for.
class AddressLineOpener final : public LineOpener {
 public:
  explicit AddressLineOpener(std::string address) : address_(std::move(address)) {}
  std::unique_ptr<GameLine> Open(const LineSettings& settings) override {
    return ConfiguredLineOpener::OpenAddress(RealLineSystem(), address_, settings);
  }

 private:
  std::string address_;
};

// What failed, in the user's own terms: the address of --line in full, not the COM port the
// session stands it in for. The subject and the reason of the error line.
struct LineFailure {
  std::string subject;
  std::string reason;
};

LineFailure LineFailureOf(const std::string& address, const GameLine* line, bool wasOpen) {
  const std::string full = FullLineAddress(address);
  std::string reason = line != nullptr ? line->Reason() : std::string();
  if (line != nullptr && line->State() == LineState::kClosed) {
    return {full, reason.empty() ? std::string(StreamLine::kClosedByHost) : reason};
  }
  if (wasOpen) return {full, reason};
  const std::optional<LineAddress> parsed = ParseLineAddress(address);
  const bool device = parsed && parsed->kind == LineAddress::Kind::kDevice;
  return {(device ? "cannot open " : "cannot connect to ") + full, reason};
}

// The result ends in a slash because file names are appended to it directly: "logs" gives "logs/".
// An empty argument is replaced by the current directory first, as back() needs at least one
// character.
std::string Directory(CliContext& context, const std::string& dir) {
  std::string path = dir.empty() ? context.fs.CurrentDirectory() : dir;
  if (path.back() != '/') path += '/';
  return path;
}

void RunOnline(CliContext& context, const OnlineArgs& args) {
  std::string cimSequence(kDefaultCimSequence);
  if (args.cimSequence) {
    const std::optional<std::string> parsed = ParseCimSequence(*args.cimSequence);
    if (!parsed) {
      context.Fail("--cim-sequence", "not plain letters and \\xNN escapes: " + *args.cimSequence);
      return;
    }
    cimSequence = *parsed;
  }
  // Caught from the start, so that no signal finds the default action once work has begun.
  const std::unique_ptr<TerminationSignals> signals = CatchTerminationSignals();
  const std::string programDir = Directory(context, args.logDir);
  if (!context.fs.IsWritableDirectory(programDir)) {
    context.Fail(programDir, "not a writable directory");
    return;
  }
  // No other program changes the database while the job runs.
  const auto lock = context.LockForChange(args.database);
  if (!lock) return;
  std::unique_ptr<SectorStore> store =
      context.OpenOrCreateSized(args.database, args.sectors, args.ports,
                                args.sectorsOption->count() > 0, args.portsOption->count() > 0);
  if (!store) return;

  Clock& clock = context.clock;
  std::mt19937 random(
      static_cast<std::mt19937::result_type>(clock.WallNow().time_since_epoch().count()));
  // A serial device runs at the speed, parity, data and stop bits of the Modem options of the
  // options file in the directory, or at their defaults (a missing or faulty file leaves them).
  Options options;
  ModemOptions modem;
  static_cast<void>(LoadOptionsFile(context.fs, programDir + kOptionsFileName, options, modem));
  AddressLineOpener opener(args.line);
  ComDriver driver(opener);
  driver.DrainBeforeClose(
      [](int fd, std::chrono::milliseconds timeout) {
        RealDescriptorWait().Wait(fd, false, timeout);
      },
      clock);
  const int mode = JobModes().at(args.job);
  std::unique_ptr<OnlineJob> job = MakeOnlineJob(mode);
  if (args.job == "complete") {
    job = std::make_unique<CompleteMappingJob>(
        CompleteMappingSettings{args.pipeline, MappingStatePath(args.database)});
  }
  HeadlessOutcome outcome;
  std::string lastStatus;
  bool lineWasOpen = false;
  bool jobFailed = false;
  LineFailure lineFailure;
  {
    OnlineSession session(OnlineSessionServices{*store, context.fs, RealOutputFiles(), clock,
                                                random, programDir, cimSequence},
                          driver, LineSettingsOf(modem), mode, std::move(job));
    bool shown = false;
    // An .nvqdb takes what the job learned as the job goes, in small commits at most once a
    // second; a .dtb is written whole at the end.
    const bool commits = KindOfDatabase(args.database) == DatabaseKind::kSqlite;
    auto committed = clock.Now();
    session.SetListener(OnlineSessionListener{
        [&](const std::string& status) {
          if (commits && clock.Now() - committed >= std::chrono::seconds(1)) {
            committed = clock.Now();
            // A failed commit is tried again at the next; the save at the end reports.
            static_cast<void>(SaveChanges(context.fs, args.database, *store, clock));
          }
          if (shown && status == lastStatus) return;
          shown = true;
          lastStatus = status;
          context.out << status << std::endl;
        },
        [&](std::uint16_t sector) { context.out << "dead end " << sector << std::endl; }});
    std::optional<std::chrono::milliseconds> limit;
    if (args.maxSeconds) {
      limit = std::chrono::milliseconds(static_cast<long long>(*args.maxSeconds * 1000.0));
    }
    outcome =
        RunSessionHeadless(session, driver, RealDescriptorWait(), clock, limit, signals.get());
    lineWasOpen = session.LineWasOpen();
    jobFailed = session.JobFailed();
    lineFailure = LineFailureOf(args.line, driver.Line(), lineWasOpen);
  }  // the session flushes its log here and leaves it to the connection
  // What the host sent after the job's last keys goes into the log before the line is closed.
  driver.ComClose();

  // What was learned is kept whichever way the job ended. A line that never opened taught
  // nothing: the database is then neither created nor rewritten.
  const bool saved = lineWasOpen ? context.SaveChanges(args.database, *store) : true;
  switch (outcome) {
    case HeadlessOutcome::kFinished:
      if (jobFailed) context.Fail(programDir + "spool", lastStatus);
      break;
    case HeadlessOutcome::kLineFailed:
      context.Fail(lineFailure.subject, lineFailure.reason);
      break;
    case HeadlessOutcome::kFailurePause:
      context.err << "nvq-cli: " << args.line
                  << ": a course reply without a course display; the job stopped there\n";
      if (saved) context.exitCode = kExitFailurePause;
      break;
    case HeadlessOutcome::kTimeLimit:
      context.err << "nvq-cli: " << args.line << ": stopped after " << *args.maxSeconds
                  << " seconds\n";
      if (saved) context.exitCode = kExitTimeLimit;
      break;
    case HeadlessOutcome::kSignal:
      context.err << "nvq-cli: " << args.line << ": ended by " << SignalName(signals->Signal())
                  << (lineWasOpen ? "; what was learnt is saved\n" : "\n");
      if (saved) context.exitCode = ExitCodeOfSignal(signals->Signal());
      break;
  }
}

}  // namespace

void AddOnlineCommands(CLI::App& app, CliContext& context) {
  auto args = std::make_shared<OnlineArgs>();
  CLI::App* online =
      app.add_subcommand("online", "run an online job against the game and save what it learnt");
  online->add_option("DB", args->database, "database file; created empty when it does not exist")
      ->required();
  online
      ->add_option("--line", args->line,
                   "telnet://HOST:PORT, tcp://HOST:PORT or a serial device /dev/DEVICE")
      ->required();
  online->add_option("--job", args->job, "cim, linear, centered, deadend or complete")
      ->required()
      ->check(CLI::IsMember({"cim", "linear", "centered", "deadend", "complete"}));
  online
      ->add_option("--pipeline", args->pipeline,
                   "course plots the complete job types ahead of their replies (1: one at a "
                   "time); its plan is kept in DB.map-state")
      ->check(CLI::Range(1, kMaxPipeline));
  online->add_option("--cim-sequence", args->cimSequence,
                     "the CIM sequence as plain letters and \\xNN escapes");
  online->add_option("--max-seconds", args->maxSeconds, "stop after this many seconds (exit 4)")
      ->check(CLI::PositiveNumber);
  online->add_option("--log-dir", args->logDir,
                     "directory of the session log, the spool and deadends.txt (default: the "
                     "current directory)");
  args->sectorsOption = AddSectorsOption(*online, args->sectors, "sectors of a new database");
  args->portsOption = AddPortsOption(*online, args->ports, "port capacity of a new database");
  online->callback([&context, args] { RunOnline(context, *args); });
}

}  // namespace nvq
