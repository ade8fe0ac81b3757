#include <algorithm>
#include <chrono>
#include <memory>
#include <mutex>
#include <optional>
#include <sstream>
#include <string>

#include "cli/cli_commands.h"
#include "online/configured_line_opener.h"
#include "online/line_address.h"
#include "online/proxy_save_schedule.h"
#include "online/telnet_proxy.h"
#include "platform/clock.h"
#include "platform/line_system.h"
#include "platform/listen_system.h"
#include "platform/output_file.h"
#include "platform/termination_signals.h"
#include "universe/database_file.h"

namespace nvq {
namespace {

struct ProxyArgs {
  std::string database;
  std::string listen;
  std::string line;
  std::string logDir;
  double saveEvery = 1;
  int sectors = 5000;
  int ports = 2000;
  // Whether --sectors or --ports was given: an existing database must then be of that size.
  CLI::Option* sectorsOption = nullptr;
  CLI::Option* portsOption = nullptr;
};

constexpr const char* kSavedAgainText = "[NVQ] DB saved again\r\n";
// The loop looks at the time at least this often.
constexpr std::chrono::milliseconds kLongestWait{1000};

std::string SecondsText(double seconds) {
  std::ostringstream text;
  text << seconds;
  return text.str();
}

struct ProxySave {
  bool ok = true;
  bool stop = false;  // the proxy must not save again
  std::string reason;
};

bool SameFile(const std::optional<FileStamp>& a, const std::optional<FileStamp>& b) {
  return a && b && a->device == b->device && a->inode == b->inode;
}

// The one way the proxy saves the universe: what changed (SaveChanges), a small commit into an
// .nvqdb, which stays the same file under the lock, or the whole .dtb. A save that replaces the
// file leaves the lock with the old one: the new file is locked at once. Should another program
// have locked it first, the proxy stops rather than save over what that program writes.
ProxySave SaveProxyDatabase(CliContext& context, const std::string& database, SectorStore& store,
                            std::unique_ptr<FileLock>& lock) {
  const std::optional<FileStamp> before = context.fs.Stamp(database);
  const DatabaseResult saved = SaveChanges(context.fs, database, store, context.clock);
  if (!saved.ok()) return {false, false, saved.reason};
  if (SameFile(before, context.fs.Stamp(database))) return {};
  LockAttempt again = context.fs.TryLock(database);
  if (again.status != LockStatus::kLocked) {
    return {false, true, "another program took the database after a save; the proxy stops"};
  }
  lock = std::move(again.lock);
  return {};
}

void RunProxy(CliContext& context, const ProxyArgs& args) {
  const std::optional<ListenAddress> listen = ParseListenAddress(args.listen);
  if (!listen) {
    context.Fail("--listen", "not HOST:PORT with a numeric host: " + args.listen);
    return;
  }
  const std::optional<LineAddress> line = ParseLineAddress(args.line);
  if (!line || line->kind == LineAddress::Kind::kDevice) {
    context.Fail("--line", "not a telnet:// or tcp:// address: " + args.line);
    return;
  }
  std::string logDir = args.logDir.empty() ? context.fs.CurrentDirectory() : args.logDir;
  if (logDir.back() != '/') logDir += '/';
  if (!context.fs.IsWritableDirectory(logDir)) {
    context.Fail(logDir, "not a writable directory");
    return;
  }
  // The proxy saves the database until it is stopped: no other program may change it meanwhile,
  // or the next periodic save would undo that change in silence.
  std::unique_ptr<FileLock> lock = context.LockForChange(args.database);
  if (!lock) return;
  std::unique_ptr<SectorStore> store =
      context.OpenOrCreateSized(args.database, args.sectors, args.ports,
                                args.sectorsOption->count() > 0, args.portsOption->count() > 0);
  if (!store) return;
  // Checked when the option was read.
  const std::chrono::milliseconds delay = SaveDelayOf(args.saveEvery).value_or(kLongestWait);

  // Caught before the listener exists, so that a signal never finds the default action.
  const std::unique_ptr<TerminationSignals> signals = CatchTerminationSignals();
  LineSystem& system = RealLineSystem();
  // The live capture stores from a thread of its own; the saves hold this lock meanwhile.
  std::mutex storeLock;
  TelnetProxy proxy(
      system, RealListenSystem(), *listen,
      [&] { return ConfiguredLineOpener::OpenAddress(system, args.line, LineSettings{}); },
      ProxyStorage{context.fs, RealOutputFiles(), logDir, *store, RealClock(), &storeLock});
  std::string error;
  if (!proxy.Listen(error)) {
    context.Fail(args.listen, error);
    return;
  }
  context.out << proxy.Status() << std::endl;

  Clock& clock = RealClock();
  ProxySaveSchedule schedule(delay);
  std::size_t savedFingerprint = UniverseFingerprint(*store);
  std::uint64_t bytesCaptured = proxy.HostBytesCaptured();
  int clientsLeft = 0;
  std::string shownStatus = proxy.Status();
  // Saves when something new was learnt; false when the proxy must stop.
  auto saveIfChanged = [&]() {
    std::unique_lock storeGuard(storeLock);
    const std::size_t fingerprint = UniverseFingerprint(*store);
    if (fingerprint == savedFingerprint) {
      schedule.Saved();
      return true;
    }
    const bool wasFailing = schedule.Failure().has_value();
    const ProxySave saved = SaveProxyDatabase(context, args.database, *store, lock);
    storeGuard.unlock();
    if (saved.stop) {
      context.Fail(args.database, saved.reason);
      return false;
    }
    if (saved.ok) {
      savedFingerprint = fingerprint;
      schedule.Saved();
      if (wasFailing) proxy.TellClient(kSavedAgainText);
      return true;
    }
    // The player plays on; what they teach stays in memory until a save succeeds.
    if (!wasFailing)
      proxy.TellClient("[NVQ] could not save DB: " + saved.reason + "; retrying\r\n");
    schedule.Failed(clock.Now(), saved.reason);
    return true;
  };
  while (!signals->Raised()) {
    proxy.Pump();
    const auto now = clock.Now();
    if (proxy.HostBytesCaptured() != bytesCaptured) {
      bytesCaptured = proxy.HostBytesCaptured();
      schedule.HostSpoke(now);
    }
    if (proxy.ClientsLeft() != clientsLeft) {
      clientsLeft = proxy.ClientsLeft();
      schedule.ClientLeft(now);
    }
    if (schedule.Due(now) && !saveIfChanged()) return;
    std::string status = proxy.Status();
    if (schedule.Failure()) status += "; could not save DB: " + *schedule.Failure() + "; retrying";
    if (status != shownStatus) {
      shownStatus = status;
      context.out << status << std::endl;
    }
    std::vector<WatchedDescriptor> watched = proxy.Watched();
    watched.push_back({signals->Descriptor(), false});
    auto timeout = kLongestWait;
    // A save that is due, and a note held back from the client that must go out by then.
    for (const auto due : {schedule.DueAt(), proxy.NoteDueAt()}) {
      if (!due) continue;
      timeout = std::min(
          timeout,
          std::clamp(std::chrono::duration_cast<std::chrono::milliseconds>(*due - clock.Now()),
                     std::chrono::milliseconds(1), kLongestWait));
    }
    RealListenSystem().WaitAny(watched, timeout);
  }
  proxy.Disconnect();
  const int signal = signals->Signal();
  const bool saved =
      UniverseFingerprint(*store) == savedFingerprint || context.SaveChanges(args.database, *store);
  context.err << "nvq-cli: " << args.database << ": ended by " << SignalName(signal)
              << (saved ? "; what was learnt is saved\n" : "\n");
  if (saved) context.exitCode = ExitCodeOfSignal(signal);
}

}  // namespace

void AddProxyCommands(CLI::App& app, CliContext& context) {
  auto args = std::make_shared<ProxyArgs>();
  CLI::App* proxy = app.add_subcommand(
      "proxy", "relay a telnet client to the game, capturing what the game shows, until ended");
  proxy->add_option("DB", args->database, "database file; created empty when it does not exist")
      ->required();
  proxy->add_option("--listen", args->listen, "HOST:PORT to listen on, e.g. 127.0.0.1:2300")
      ->required();
  proxy->add_option("--line", args->line, "telnet://HOST:PORT or tcp://HOST:PORT of the game")
      ->required();
  proxy->add_option("--log-dir", args->logDir,
                    "directory of the session logs (default: the current directory)");
  proxy
      ->add_option("--save-every", args->saveEvery,
                   "the longest a change waits before it is saved, in seconds (default 1)")
      ->check(CLI::Validator(
          [](const std::string& text) -> std::string {
            double seconds = 0;
            if (!CLI::detail::lexical_cast(text, seconds) || !SaveDelayOf(seconds)) {
              return "not a number of seconds from " +
                     SecondsText(ProxySaveSchedule::kShortestDelay) + " to " +
                     SecondsText(ProxySaveSchedule::kLongestDelay) + ": " + text;
            }
            return std::string();
          },
          "SECONDS", "SECONDS"));
  args->sectorsOption = AddSectorsOption(*proxy, args->sectors, "sectors of a new database");
  args->portsOption = AddPortsOption(*proxy, args->ports, "port capacity of a new database");
  proxy->callback([&context, args] { RunProxy(context, *args); });
}

}  // namespace nvq
