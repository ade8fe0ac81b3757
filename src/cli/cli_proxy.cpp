#include <chrono>
#include <memory>
#include <optional>
#include <string>

#include "cli/cli_commands.h"
#include "online/configured_line_opener.h"
#include "online/line_address.h"
#include "online/telnet_proxy.h"
#include "platform/clock.h"
#include "platform/line_system.h"
#include "platform/listen_system.h"
#include "platform/output_file.h"
#include "platform/termination_signals.h"

namespace nvq {
namespace {

struct ProxyArgs {
  std::string database;
  std::string listen;
  std::string line;
  std::string logDir;
  double saveEvery = 60;
  int sectors = 5000;
  int ports = 2000;
};

// A save replaces the file, and the lock stays with the old one: the new file is locked at
// once. Should another program have locked it first, the proxy stops rather than save over
// what that program writes.
bool SaveAndRelock(CliContext& context, const std::string& database, SectorStore& store,
                   std::unique_ptr<FileLock>& lock) {
  if (!context.Save(database, store)) return false;
  LockAttempt again = context.fs.TryLock(database);
  if (again.status != LockStatus::kLocked) {
    context.Fail(database, "another program took the database after a save; the proxy stops");
    return false;
  }
  lock = std::move(again.lock);
  return true;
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
      context.OpenOrCreate(args.database, args.sectors, args.ports);
  if (!store) return;

  // Caught before the listener exists, so that a signal never finds the default action.
  const std::unique_ptr<TerminationSignals> signals = CatchTerminationSignals();
  LineSystem& system = RealLineSystem();
  TelnetProxy proxy(
      system, RealListenSystem(), *listen,
      [&] { return ConfiguredLineOpener::OpenAddress(system, args.line, LineSettings{}); },
      ProxyStorage{context.fs, RealOutputFiles(), logDir, *store});
  std::string error;
  if (!proxy.Listen(error)) {
    context.Fail(args.listen, error);
    return;
  }
  context.out << proxy.Status() << std::endl;

  Clock& clock = RealClock();
  const auto period = std::chrono::milliseconds(static_cast<long long>(args.saveEvery * 1000.0));
  auto nextSave = clock.Now() + period;
  int clientsLeft = 0;
  bool connected = false;
  while (!signals->Raised()) {
    proxy.Pump();
    if (proxy.ClientConnected() != connected) {
      connected = proxy.ClientConnected();
      context.out << proxy.Status() << std::endl;
    }
    const bool due = clock.Now() >= nextSave;
    if (proxy.ClientsLeft() != clientsLeft || due) {
      clientsLeft = proxy.ClientsLeft();
      if (!SaveAndRelock(context, args.database, *store, lock)) return;
      nextSave = clock.Now() + period;
    }
    std::vector<WatchedDescriptor> watched = proxy.Watched();
    watched.push_back({signals->Descriptor(), false});
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(nextSave - clock.Now());
    RealListenSystem().WaitAny(watched, std::max(left, std::chrono::milliseconds(1)));
  }
  proxy.Disconnect();
  context.Save(args.database, *store);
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
  proxy->add_option("--save-every", args->saveEvery, "seconds between saves (default 60)")
      ->check(CLI::PositiveNumber);
  AddSectorsOption(*proxy, args->sectors, "sectors of a new database");
  AddPortsOption(*proxy, args->ports, "port capacity of a new database");
  proxy->callback([&context, args] { RunProxy(context, *args); });
}

}  // namespace nvq
