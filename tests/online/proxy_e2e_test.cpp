#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <mutex>
#include <random>
#include <sstream>
#include <string>
#include <thread>

#include "capture/line_text_filter.h"
#include "capture/live_capture.h"
#include "cli/cli_context.h"
#include "gamesim/host_server.h"
#include "loopback_server.h"
#include "online/com_driver.h"
#include "online/configured_line_opener.h"
#include "online/online_session.h"
#include "online/session_log.h"
#include "online/telnet_line.h"
#include "online/telnet_proxy.h"
#include "platform/clock.h"
#include "platform/line_system.h"
#include "platform/listen_system.h"
#include "platform/output_file.h"
#include "sim_host.h"
#include "support/cli_run.h"
#include "support/manual_clock.h"
#include "support/temp_dir.h"
#include "support/universe_fixture.h"
#include "universe/database_file.h"
#include "universe/new_database.h"

namespace nvq {
namespace {

using test::SimHost;
using test::TempDir;

constexpr int kSectors = 1000;
constexpr int kMaxRounds = 5000;

HostOptions LoginHost() {
  HostOptions options;
  options.login = true;
  return options;
}
HostOptions Host(bool current) {
  HostOptions options = LoginHost();
  ServerOptions server;
  if (current) StyleAsCurrentServer(options, server);
  return options;
}
ServerOptions Server(bool current) {
  HostOptions options;
  ServerOptions server;
  if (current) StyleAsCurrentServer(options, server);
  return server;
}

// What the client's screen shows of the bytes: colour codes, backspaced text and CRs gone.
std::string ScreenText(std::string_view bytes) {
  std::string text;
  for (std::size_t start = 0; start <= bytes.size();) {
    std::size_t end = bytes.find('\n', start);
    const bool last = end == std::string_view::npos;
    if (last) end = bytes.size();
    text += LineTextFilter::TextOf(bytes.substr(start, end - start), 1 << 16);
    if (last) break;
    text += '\n';
    start = end + 1;
  }
  return text;
}

// Refuses every line: the jobs here only borrow the proxy's.
class NoLineOpener final : public LineOpener {
 public:
  std::unique_ptr<GameLine> Open(const LineSettings& /*settings*/) override { return nullptr; }
};

// nvq-gamesim with a login, the proxy in front of it and the player's telnet client, all over
// loopback; the test's thread runs the proxy and the client.
struct ProxyRig {
  // currentServer: the host behaves like the game's current server.
  explicit ProxyRig(bool currentServer = false, Clock& clock = RealClock())
      : current(currentServer),
        host(GenerateWorld(7, kSectors), Host(currentServer), Server(currentServer)),
        context(out, err, RealFileSystem()),
        store(context.NewStore()) {
    CreateNewDatabase(*store, kSectors / 1000 - 1, 0);
    proxy = std::make_unique<TelnetProxy>(
        RealLineSystem(), RealListenSystem(), ListenAddress{"127.0.0.1", 0},
        [this] {
          return ConfiguredLineOpener::OpenAddress(RealLineSystem(), host.Address(),
                                                   LineSettings{});
        },
        ProxyStorage{RealFileSystem(), RealOutputFiles(), dir.File(""), *store, clock});
    std::string error;
    listening = proxy->Listen(error);
  }

  std::unique_ptr<TelnetLine> Connect() {
    const int port = proxy->Port();
    return std::make_unique<TelnetLine>(RealLineSystem(), "telnet://127.0.0.1", "127.0.0.1", port);
  }

  // Runs the proxy, the client and (when given) a session until done() or the bound of rounds;
  // each round waits for a descriptor at most a little while.
  template <typename Done>
  bool Until(Done done, OnlineSession* session = nullptr) {
    for (int round = 0; round < kMaxRounds; ++round) {
      proxy->Pump();
      if (session != nullptr) session->Pass();
      if (client) {
        const std::size_t before = received.size();
        client->Pump(received, 1 << 16);
        if (received.size() != before) seen = ScreenText(received);
      }
      if (done()) return true;
      std::vector<WatchedDescriptor> watched = proxy->Watched();
      if (client) watched.push_back({client->Descriptor(), client->WantsWrite()});
      if (session != nullptr) watched.push_back({session->WaitDescriptor(), false});
      RealListenSystem().WaitAny(watched, std::chrono::milliseconds(5));
    }
    return false;
  }
  bool Seen(const std::string& text) {
    return Until([&] { return seen.find(text) != std::string::npos; });
  }
  // Sends keys once the text has been seen since the last call.
  bool Answer(const std::string& text, const std::string& keys) {
    if (!Until([&] { return seen.find(text, mark) != std::string::npos; })) return false;
    mark = seen.size();
    client->Send(keys);
    return true;
  }

  void LogIn() {
    client = Connect();
    client->OnHostOption([this](int option, bool enabled) { offered[option] = enabled; });
    ASSERT_TRUE(Answer("Enter your name: ", "Pilot\r\n"));
    ASSERT_TRUE(Answer("Password: ", "secret\r\n"));
    ASSERT_TRUE(Answer("Command [", "d"));
    ASSERT_TRUE(Seen("Warps to Sector(s) :"));
  }

  // The first neighbour of the ship's sector 1 with a port: the player flies there and docks.
  int PortNeighbour() const {
    for (const std::uint16_t s : host.World().warps[1]) {
      if (host.World().ports[s]) return s;
    }
    return host.World().warps[1].front();
  }

  // Moves to a neighbour of sector 1, docks there and has the computer plot a course.
  void Play() {
    const int to = PortNeighbour();
    ASSERT_TRUE(Answer("(?=Help)? : ", "m"));
    ASSERT_TRUE(Answer(current ? "To which Sector [1] ? " : "Warp to Sector : ",
                       std::to_string(to) + "\r"));
    ASSERT_TRUE(Answer("Sector  : " + std::to_string(to) + " in", "p"));
    ASSERT_TRUE(Answer("(?=Help)? : ", "c"));
    ASSERT_TRUE(Answer("Computer command", "f"));
    ASSERT_TRUE(Answer("starting sector ", "1\r"));
    ASSERT_TRUE(Answer("destination sector? ", "900\r"));
    ASSERT_TRUE(Answer("Computer command", "q"));
    ASSERT_TRUE(Seen("<Computer deactivated>"));
  }

  std::string Database(const std::string& name) {
    EXPECT_TRUE(context.Save(dir.File(name), *store)) << err.str();
    return test::ReadFileBytes(dir.File(name));
  }

  bool current;
  SimHost host;
  TempDir dir;
  std::ostringstream out;
  std::ostringstream err;
  CliContext context;
  std::unique_ptr<SectorStore> store;
  std::unique_ptr<TelnetProxy> proxy;
  bool listening = false;
  std::unique_ptr<TelnetLine> client;
  std::string received;  // what the client received
  std::string seen;      // what its screen shows of it
  std::size_t mark = 0;
  std::map<int, bool> offered;  // what the proxy said to the client about its options
};

std::vector<std::uint16_t> KnownWarps(const SectorRecord& record) {
  std::vector<std::uint16_t> warps;
  for (const std::uint16_t w : record.Warps) {
    if (w != 0) warps.push_back(w);
  }
  return warps;
}

// What Play() showed is in the universe: both sector displays, the port docked at and every
// step of the course.
void ExpectPlayLearned(ProxyRig& rig) {
  const GameWorld& world = rig.host.World();
  const int to = rig.PortNeighbour();
  ASSERT_TRUE(world.ports[static_cast<std::size_t>(to)]) << "the world has no port next to 1";
  SectorRecord record;
  for (const int s : {1, to}) {
    rig.store->ReadSectorInto(record, s);
    EXPECT_EQ(record.Explored, 1) << s;
    EXPECT_EQ(KnownWarps(record), world.warps[static_cast<std::size_t>(s)]) << s;
  }
  rig.store->ReadSectorInto(record, to);
  EXPECT_EQ(record.HasPort, 1);
  const WorldPort& shown = *world.ports[static_cast<std::size_t>(to)];
  PortRecord port;
  rig.store->ReadPortInto(port, rig.store->PortOfSector(to));
  EXPECT_EQ(port.Class, shown.portClass);
  for (std::size_t j = 0; j < 3; ++j) {
    EXPECT_EQ(static_cast<int>(test::Field(port.Amount[j])), shown.amount[j]) << j;
    EXPECT_EQ(static_cast<int>(port.Percent[j]), shown.percent[j]) << j;
  }
  const std::vector<std::uint16_t> course = world.ShortestPath(1, 900);
  ASSERT_GT(course.size(), 2u);
  for (std::size_t i = 0; i + 1 < course.size(); ++i) {
    rig.store->ReadSectorInto(record, course[i]);
    const std::vector<std::uint16_t> warps = KnownWarps(record);
    EXPECT_NE(std::find(warps.begin(), warps.end(), course[i + 1]), warps.end()) << course[i];
  }
}

// A player logs in through the proxy and plays; what the host showed is in the universe as the
// log evaluation of the session log makes it, byte for byte. A second client is turned away.
TEST(ProxyE2e, CapturesThePlayersSessionAsItsLogEvaluationDoes) {
  // The plain host, and one that behaves like the game's current server.
  for (const bool current : {false, true}) {
    SCOPED_TRACE(current ? "current server" : "plain host");
    ProxyRig rig(current);
    ASSERT_TRUE(rig.listening);
    EXPECT_EQ(rig.proxy->Status(),
              "Proxy: waiting on 127.0.0.1:" + std::to_string(rig.proxy->Port()));
    rig.LogIn();
    EXPECT_EQ(rig.proxy->Status(), "Proxy: client connected to " + rig.host.Address().substr(9));
    EXPECT_EQ(rig.offered, (std::map<int, bool>{{1, true}, {3, true}}))
        << "the host's ECHO and SGA reach the client";

    std::unique_ptr<TelnetLine> second = rig.Connect();
    std::string refused;
    ASSERT_TRUE(rig.Until([&] {
      second->Pump(refused, 1 << 16);
      return second->State() == LineState::kClosed;
    }));
    EXPECT_EQ(refused, TelnetProxy::kBusyText);

    rig.Play();
    const std::string log = rig.proxy->LogPath();
    rig.client->Close();
    ASSERT_TRUE(rig.Until([&] { return rig.proxy->ClientsLeft() == 1; }));
    EXPECT_FALSE(rig.proxy->ClientConnected());

    ExpectPlayLearned(rig);
    const std::string live = rig.Database("live.dtb");
    const test::CliRun run =
        test::Cli({"evaluate-log", rig.dir.File("file.dtb"), log, "--strip-ansi", "--sectors",
                   std::to_string(kSectors), "--ports", "1000"});
    ASSERT_EQ(run.code, 0) << run.err;
    EXPECT_EQ(live, test::ReadFileBytes(rig.dir.File("file.dtb")));
  }
}

// A CIM update borrows the connection while the player watches; the keys typed meanwhile never
// reach the host, and the player plays on afterwards.
TEST(ProxyE2e, AJobRunsOnTheConnectionAndHandsTheKeysBack) {
  // The plain host, and one that behaves like the game's current server.
  for (const bool current : {false, true}) {
    SCOPED_TRACE(current ? "current server" : "plain host");
    ProxyRig rig(current);
    ASSERT_TRUE(rig.listening);
    rig.LogIn();
    ASSERT_TRUE(rig.Answer("(?=Help)? : ", ""));

    NoLineOpener opener;
    ComDriver driver(opener);
    std::shared_ptr<GameConnection> lent = rig.proxy->LendHost();
    ASSERT_NE(lent, nullptr);
    EXPECT_EQ(rig.proxy->LendHost(), nullptr) << "one job at a time";
    driver.ComAttach(lent);
    const std::string log = rig.proxy->LogPath();
    const std::string beforeJob = test::ReadFileBytes(log);
    std::mt19937 random(1);
    {
      OnlineSession session(
          OnlineSessionServices{*rig.store, RealFileSystem(), RealOutputFiles(), RealClock(),
                                random, rig.dir.File(""), std::string(kDefaultCimSequence)},
          driver, std::nullopt, 1, MakeOnlineJob(1));
      ASSERT_TRUE(
          rig.Until([&] { return rig.seen.find("job running") != std::string::npos; }, &session));
      rig.client->Send("zzz");
      ASSERT_TRUE(rig.Until([&] { return session.JobFinished() || session.LineLost(); }, &session));
      EXPECT_TRUE(session.JobFinished());
    }
    rig.proxy->EndJob();
    driver.Release();
    // Looked for in the bytes: the note may come in the middle of a colour code of the host's.
    ASSERT_TRUE(rig.Until(
        [&] { return rig.received.find(TelnetProxy::kJobFinishedText) != std::string::npos; }));
    EXPECT_EQ(rig.seen.find("Invalid command"), std::string::npos) << "a held key reached the host";

    rig.mark = rig.seen.size();
    // The job may leave the game at the computer's prompt.
    const bool atComputer =
        rig.seen.rfind("Computer command [") + 1 > rig.seen.rfind("\nCommand [") + 1;
    rig.client->Send(atComputer ? "q" : "\r");
    rig.Play();
    rig.client->Close();
    ASSERT_TRUE(rig.Until([&] { return rig.proxy->ClientsLeft() == 1; }));
    // The universe holds what the player's session showed before the job, as the log evaluation
    // of the proxy's log makes it, then what the CIM report taught the job, then what the session
    // showed after it; the job's own output is not in the proxy's log.
    const std::string whole = test::ReadFileBytes(log);
    ASSERT_TRUE(whole.starts_with(beforeJob));
    EXPECT_EQ(whole.find(": ENDINTERROG"), std::string::npos);
    test::WriteFileBytes(rig.dir.File("before.log"), beforeJob);
    test::WriteFileBytes(rig.dir.File("after.log"), whole.substr(beforeJob.size()));
    const std::string expected = rig.dir.File("expected.dtb");
    for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
             {"evaluate-log", expected, rig.dir.File("before.log"), "--strip-ansi", "--sectors",
              std::to_string(kSectors), "--ports", "1000"},
             {"evaluate-cim", expected, rig.dir.File("spool")},
             {"evaluate-log", expected, rig.dir.File("after.log"), "--strip-ansi"}}) {
      const test::CliRun run = test::Cli(args);
      ASSERT_EQ(run.code, 0) << run.err;
    }
    EXPECT_TRUE(rig.Database("live.dtb") == test::ReadFileBytes(expected))
        << "the universe differs from the evaluation of the logs and the report";
    // The CIM report taught the explored sectors' warps.
    for (int s = 1; s <= kSectors; ++s) {
      if (!rig.host.World().explored[static_cast<std::size_t>(s)]) continue;
      rig.store->GetSector(s);
      const int first = rig.store->CurSector.Warps[0];  // copied: a packed field
      EXPECT_EQ(first, rig.host.World().warps[static_cast<std::size_t>(s)][0]) << s;
    }
  }
}

// Job after job on the proxy's one connection: the second starts where the first left the game
// (at the computer's prompt, the computer still active), and so does the third, which plots
// its courses.
TEST(ProxyE2e, JobsFollowOneAnotherOnTheConnection) {
  ProxyRig rig;
  ASSERT_TRUE(rig.listening);
  rig.LogIn();
  ASSERT_TRUE(rig.Answer("(?=Help)? : ", ""));
  NoLineOpener opener;
  ComDriver driver(opener);
  std::mt19937 random(1);
  const OnlineSessionServices services{*rig.store,
                                       RealFileSystem(),
                                       RealOutputFiles(),
                                       RealClock(),
                                       random,
                                       rig.dir.File(""),
                                       std::string(kDefaultCimSequence)};
  struct Job {
    int mode;
    int courses;  // how many to wait for; 0: until the job finishes
  };
  for (const Job job : {Job{1, 0}, Job{1, 0}, Job{2, 3}}) {
    SCOPED_TRACE(job.mode);
    std::shared_ptr<GameConnection> host = rig.proxy->LendHost();
    ASSERT_NE(host, nullptr);
    driver.ComAttach(host);
    int courses = 0;
    {
      OnlineSession session(services, driver, std::nullopt, job.mode, MakeOnlineJob(job.mode));
      session.SetListener({[&](const std::string& status) {
                             if (status == "Evaluating course information") ++courses;
                           },
                           {}});
      EXPECT_TRUE(rig.Until(
          [&] {
            return session.LineLost() || session.JobFinished() ||
                   (job.courses > 0 && courses >= job.courses);
          },
          &session));
      EXPECT_FALSE(session.LineLost());
      if (job.courses == 0) {
        EXPECT_EQ(session.StatusText(), "CIM successfully terminated");
      }
      // Before the job ends, the game's answer to what it typed last has come.
      ASSERT_TRUE(rig.Until(
          [&] { return session.CurrentLine().find("(?=Help)?") != std::string_view::npos; },
          &session));
    }
    // A finished CIM update leaves the game at the computer prompt, still active.
    if (job.courses == 0) {
      EXPECT_TRUE(host->Game().ComputerReady);
    }
    rig.proxy->EndJob();
    driver.Release();
  }
  EXPECT_TRUE(rig.proxy->ClientConnected());
}

// The slot of a silent client: another client is turned away while the connected one has typed
// lately; once it has been silent for the takeover time, a new client from its address takes
// the game over where it stands (the same host connection, no new login) and the old one is
// told so and closed.
TEST(ProxyE2e, ANewClientTakesOverTheGameOfASilentOne) {
  test::ManualClock clock;
  ProxyRig rig(false, clock);
  ASSERT_TRUE(rig.listening);
  rig.LogIn();
  ASSERT_TRUE(rig.Answer("(?=Help)? : ", ""));
  clock.Advance(TelnetProxy::kIdleTakeover - std::chrono::seconds(1));
  std::unique_ptr<TelnetLine> early = rig.Connect();
  std::string refused;
  ASSERT_TRUE(rig.Until([&] {
    early->Pump(refused, 1 << 16);
    return early->State() == LineState::kClosed;
  }));
  EXPECT_EQ(refused, TelnetProxy::kBusyText);

  clock.Advance(std::chrono::seconds(1));
  std::unique_ptr<TelnetLine> old = std::move(rig.client);
  rig.client = rig.Connect();
  rig.received.clear();
  rig.seen.clear();
  rig.mark = 0;
  std::string oldSeen;
  ASSERT_TRUE(rig.Until([&] {
    old->Pump(oldSeen, 1 << 16);
    return old->State() == LineState::kClosed;
  }));
  EXPECT_NE(oldSeen.find(TelnetProxy::kTakenOverText), std::string::npos);
  ASSERT_TRUE(rig.Seen("you took over the game"));
  rig.client->Send("d");
  ASSERT_TRUE(rig.Seen("Warps to Sector(s) :")) << "the game went on without a new login";
  EXPECT_TRUE(rig.proxy->ClientConnected());
}

// The client leaves in the middle of a job: the connection ends, and the job sees its line gone.
TEST(ProxyE2e, AClientLeavingMidJobEndsTheConnection) {
  ProxyRig rig;
  ASSERT_TRUE(rig.listening);
  rig.LogIn();
  NoLineOpener opener;
  ComDriver driver(opener);
  driver.ComAttach(rig.proxy->LendHost());
  std::mt19937 random(1);
  OnlineSession session(
      OnlineSessionServices{*rig.store, RealFileSystem(), RealOutputFiles(), RealClock(), random,
                            rig.dir.File(""), std::string(kDefaultCimSequence)},
      driver, std::nullopt, 1, MakeOnlineJob(1));
  rig.client->Close();
  rig.client.reset();
  ASSERT_TRUE(rig.Until([&] { return session.LineLost(); }, &session));
  EXPECT_FALSE(rig.proxy->ClientConnected());
}

// The proxy's log is on disk as the play goes, so that it can be followed while the player
// plays; a session in which the host sent nothing leaves no log at all.
TEST(ProxyE2e, TheLogIsWrittenThroughAndNoneIsLeftForASilentSession) {
  TempDir dir;
  std::ostringstream out;
  std::ostringstream err;
  CliContext context(out, err, RealFileSystem());
  std::unique_ptr<SectorStore> store = context.NewStore();
  ASSERT_NE(store, nullptr);
  CreateNewDatabase(*store, 0, 0);
  test::LoopbackServer host;
  const std::string address = "tcp://127.0.0.1:" + std::to_string(host.port());
  TelnetProxy proxy(
      RealLineSystem(), RealListenSystem(), ListenAddress{"127.0.0.1", 0},
      [&] { return ConfiguredLineOpener::OpenAddress(RealLineSystem(), address, LineSettings{}); },
      ProxyStorage{RealFileSystem(), RealOutputFiles(), dir.File(""), *store});
  std::string error;
  ASSERT_TRUE(proxy.Listen(error)) << error;
  std::unique_ptr<TelnetLine> client;
  std::string seen;
  const auto until = [&](auto done) {
    for (int round = 0; round < kMaxRounds; ++round) {
      proxy.Pump();
      if (client) client->Pump(seen, 1 << 16);
      if (done()) return true;
      std::vector<WatchedDescriptor> watched = proxy.Watched();
      if (client) watched.push_back({client->Descriptor(), client->WantsWrite()});
      RealListenSystem().WaitAny(watched, std::chrono::milliseconds(5));
    }
    return false;
  };
  const std::string log = dir.File(SessionLog::FileName(0));
  const std::string shown = "Sector  : 1 in uncharted space.\r\n";
  for (const bool hostSpeaks : {false, true}) {
    SCOPED_TRACE(hostSpeaks ? "the host speaks" : "a silent host");
    client = std::make_unique<TelnetLine>(RealLineSystem(), "telnet://127.0.0.1", "127.0.0.1",
                                          proxy.Port());
    ASSERT_TRUE(until([&] { return proxy.ClientConnected(); }));
    ASSERT_TRUE(host.Accept());
    if (hostSpeaks) {
      host.Write(shown);
      ASSERT_TRUE(until([&] { return seen.find(shown) != std::string::npos; }));
      EXPECT_TRUE(until([&] { return test::ReadFileBytes(log) == shown; }))
          << "written through while the client plays";
    }
    const int left = proxy.ClientsLeft();
    client->Close();
    ASSERT_TRUE(until([&] { return proxy.ClientsLeft() == left + 1; }));
    host.ClosePeer();
    EXPECT_EQ(std::filesystem::exists(log), hostSpeaks);
  }
}

// A live capture that cannot store (its lock held elsewhere, as by a long save) stops the proxy
// reading the host once the capture's queues are full, instead of growing; the player's keys
// still reach the host meanwhile. When the lock is free again the rest comes through, and the
// universe is what the capture of the whole stream makes of it.
TEST(ProxyE2e, ACaptureThatCannotStoreStopsTheRelayAndLosesNothing) {
  TempDir dir;
  test::Universe u(1000, 1000);
  std::mutex storeLock;
  test::LoopbackServer host;
  const std::string address = "tcp://127.0.0.1:" + std::to_string(host.port());
  TelnetProxy proxy(
      RealLineSystem(), RealListenSystem(), ListenAddress{"127.0.0.1", 0},
      [&] { return ConfiguredLineOpener::OpenAddress(RealLineSystem(), address, LineSettings{}); },
      ProxyStorage{RealFileSystem(), RealOutputFiles(), dir.File(""), u.store(), RealClock(),
                   &storeLock});
  std::string error;
  ASSERT_TRUE(proxy.Listen(error)) << error;
  TelnetLine client(RealLineSystem(), "telnet://127.0.0.1", "127.0.0.1", proxy.Port());
  std::string received;
  const auto round = [&] {
    proxy.Pump();
    client.Pump(received, 1 << 16);
    std::vector<WatchedDescriptor> watched = proxy.Watched();
    watched.push_back({client.Descriptor(), client.WantsWrite()});
    RealListenSystem().WaitAny(watched, std::chrono::milliseconds(5));
  };
  for (int i = 0; i < kMaxRounds && !proxy.ClientConnected(); ++i) round();
  ASSERT_TRUE(host.Accept());

  std::string stream;
  for (int n = 0; stream.size() < 8 * ThreadedLiveCapture::kQueueBytes; ++n) {
    stream += "Sector  : " + std::to_string(n % 1000 + 1) + " in uncharted space.\r\n";
  }
  std::unique_lock held(storeLock);
  std::thread writer([&] { host.Write(stream); });
  const auto stalled = std::chrono::steady_clock::now() + std::chrono::milliseconds(500);
  while (std::chrono::steady_clock::now() < stalled) round();
  EXPECT_GT(received.size(), 0u);
  EXPECT_LE(received.size(), 4 * ThreadedLiveCapture::kQueueBytes)
      << "the host is not read while the capture cannot take more";
  client.Send("k");
  for (int i = 0; i < 50; ++i) round();
  EXPECT_EQ(host.Read(1), "k") << "the keys go through all the same";

  held.unlock();
  for (int i = 0; i < kMaxRounds && received.size() < stream.size(); ++i) round();
  writer.join();
  EXPECT_EQ(received.size(), stream.size());
  const int left = proxy.ClientsLeft();
  client.Close();
  for (int i = 0; i < kMaxRounds && proxy.ClientsLeft() == left; ++i) round();
  ASSERT_FALSE(proxy.ClientConnected());

  test::Universe expected(1000, 1000);
  LiveCapture capture(expected.store());
  capture.Feed(stream);
  capture.Finish();
  EXPECT_EQ(UniverseFingerprint(u.store()), UniverseFingerprint(expected.store()));
}

// The host ends the game: the client is told and closed, the proxy waits for the next one.
TEST(ProxyE2e, AHostThatClosesEndsTheClient) {
  ProxyRig rig;
  ASSERT_TRUE(rig.listening);
  rig.LogIn();
  ASSERT_TRUE(rig.Answer("(?=Help)? : ", "q"));
  ASSERT_TRUE(rig.Until([&] { return rig.client->State() == LineState::kClosed; }));
  EXPECT_NE(rig.seen.find("Goodbye."), std::string::npos);
  EXPECT_NE(
      rig.seen.find("[NVQ] " + rig.host.Address().substr(9) + ": " + StreamLine::kClosedByHost),
      std::string::npos);
  EXPECT_FALSE(rig.proxy->ClientConnected());
}

// The proxy in front of a host that the test plays byte by byte (plain TCP), and the player's
// telnet client; the clock stands still, so nothing here depends on the machine's speed.
struct RawHostRig {
  RawHostRig()
      : proxy(
            RealLineSystem(), RealListenSystem(), ListenAddress{"127.0.0.1", 0},
            [this] {
              return ConfiguredLineOpener::OpenAddress(
                  RealLineSystem(), "tcp://127.0.0.1:" + std::to_string(host.port()),
                  LineSettings{});
            },
            ProxyStorage{RealFileSystem(), RealOutputFiles(), dir.File(""), universe.store(),
                         clock}) {}

  // The client connects and the host takes the connection.
  bool Connect() {
    std::string error;
    if (!proxy.Listen(error)) return false;
    client = std::make_unique<TelnetLine>(RealLineSystem(), "telnet://127.0.0.1", "127.0.0.1",
                                          proxy.Port());
    return Until([&] { return proxy.ClientConnected(); }) && host.Accept();
  }
  template <typename Done>
  bool Until(Done done) {
    for (int round = 0; round < kMaxRounds && !done(); ++round) {
      proxy.Pump();
      client->Pump(received, 1 << 16);
      std::vector<WatchedDescriptor> watched = proxy.Watched();
      watched.push_back({client->Descriptor(), client->WantsWrite()});
      RealListenSystem().WaitAny(watched, std::chrono::milliseconds(5));
    }
    return done();
  }

  test::LoopbackServer host;
  TempDir dir;
  test::Universe universe{1000, 1000};
  test::ManualClock clock;
  TelnetProxy proxy;
  std::unique_ptr<TelnetLine> client;
  std::string received;  // what the client received
};

// The host splits a colour code across two sends and the proxy has something to say in between:
// the client gets the code whole, then the note on a line of its own, then the rest.
TEST(ProxyE2e, ANoteWaitsUntilTheHostsColourCodeIsComplete) {
  RawHostRig rig;
  ASSERT_TRUE(rig.Connect());
  rig.host.Write("Sector  : \x1b[1;3");
  ASSERT_TRUE(rig.Until([&] { return rig.received.ends_with("\x1b[1;3"); }));
  rig.proxy.TellClient("[NVQ] could not save DB: disk full; retrying\r\n");
  for (int round = 0; round < 3; ++round) rig.proxy.Pump();
  rig.client->Pump(rig.received, 1 << 16);
  EXPECT_EQ(rig.received.find("[NVQ]"), std::string::npos) << "inside the colour code";
  rig.host.Write("3m100\r\n");
  ASSERT_TRUE(rig.Until([&] { return rig.received.ends_with("100\r\n"); }));
  EXPECT_EQ(rig.received.substr(rig.received.find("Sector")),
            "Sector  : \x1b[1;33m\r\n[NVQ] could not save DB: disk full; retrying\r\n100\r\n");
}

// Disconnect (and the end of the proxy) reads what the host sent last into the session log and
// the live capture before the connection is closed.
TEST(ProxyE2e, DisconnectLogsWhatTheHostSentLast) {
  RawHostRig rig;
  ASSERT_TRUE(rig.Connect());
  rig.host.Write("Command [TL=00:00:00]:[1] (?=Help)? ");
  ASSERT_TRUE(rig.Until([&] { return rig.received.ends_with("? "); }));
  const std::string log = rig.proxy.LogPath();
  ASSERT_FALSE(log.empty());
  rig.host.Write("\r\nSector  : 7 in uncharted space.\r\n");
  rig.proxy.Disconnect();
  EXPECT_EQ(test::ReadFileBytes(log),
            "Command [TL=00:00:00]:[1] (?=Help)? \r\nSector  : 7 in uncharted space.\r\n");
  EXPECT_EQ(rig.host.Read(1), "") << "the host's connection is closed";
}

}  // namespace
}  // namespace nvq
