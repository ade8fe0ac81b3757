/*
 * Runs whole online jobs against simulated game hosts and checks what they leave behind: exit
 * code, printed lines, log, spool and database. Most tests save a Player's universe to a file, let
 * the command line tool work on that file, finish the host and then compare the reloaded database
 * with the host's world or with the courses in the host's transcript. CoreSession instead drives a
 * session in this process on the universe in memory, where a test can stop it at a chosen step.
 * Expected results are computed from the world and transcript, so they follow whatever courses the
 * job asked for.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <memory>
#include <random>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "capture/line_text_filter.h"
#include "gamesim/game_host.h"
#include "gamesim/host_server.h"
#include "online/configured_line_opener.h"
#include "online/headless_session.h"
#include "online/loopback_server.h"
#include "online/online_e2e_support.h"
#include "online/online_session.h"
#include "online/sim_host.h"
#include "platform/descriptor_wait.h"
#include "platform/line_system.h"
#include "platform/output_file.h"
#include "settings/options.h"
#include "support/cli_run.h"
#include "support/temp_dir.h"

namespace nvq::test {
namespace {

// Size of the player's universe and of most worlds here. Sectors count from 1, so vectors indexed
// by sector need kSectors + 1 elements.
constexpr int kSectors = 1000;
constexpr std::chrono::milliseconds kBound{20000};  // no test comes near it

// Splits at line feeds and drops them. Text after the last line feed is left out: "a\nb" gives
// just "a". Output without a line feed gives an empty vector, so back() on the result needs at
// least one complete line.
std::vector<std::string> OutputLines(const std::string& out) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  for (std::size_t end; (end = out.find('\n', start)) != std::string::npos; start = end + 1) {
    lines.push_back(out.substr(start, end - start));
  }
  return lines;
}

// A player's database of kSectors sectors in the test's directory, and the host's transcript.
struct Player {
  // Declared first because db and transcript are built from it. Members are destroyed in reverse
  // order, so the directory also outlives both universes.
  TempDir dir;
  std::string db = dir.File("u.dtb");
  std::string transcript = dir.File("transcript");
  // The universe in memory. A command line run works on the file and leaves this object as it was,
  // which lets a test use it as the state before the run.
  Universe u{kSectors, 1000};
  std::unique_ptr<Universe> after;

  // ASSERT_TRUE leaves just this function when saving fails; the calling test goes on with the
  // failure recorded.
  void Save() { ASSERT_TRUE(SaveDatabase(RealFileSystem(), db, u.store()).ok()); }
  // The database as the job left it.
  Universe& Reload() {
    // Loads into a new universe, so the checks see what is in the file and nothing left over in u.
    // A second call destroys the universe returned by the first, and references to it with it.
    after = std::make_unique<Universe>(kSectors, 1000);
    EXPECT_TRUE(LoadDatabase(RealFileSystem(), db, after->store()).ok());
    return *after;
  }
  std::string Log(int n = 0) const {
    // Pads the number to four digits: 0 gives NVQL0000.LOG and 12 gives NVQL0012.LOG. The number
    // must have at most four characters, as the padding length is an unsigned subtraction.
    std::string name = std::to_string(n);
    return ReadFileBytes(dir.File("NVQL" + std::string(4 - name.size(), '0') + name + ".LOG"));
  }
  // The transcript path is set here because most tests read it back after the run; those that have
  // no use for it clear it.
  ServerOptions Server(bool telnet = true) const {
    ServerOptions server;
    server.telnet = telnet;
    server.transcriptPath = transcript;
    return server;
  }
  // Runs the tool on the saved file, with the logs going to the test's own directory. The tests
  // expect exit code 0 for a finished job, 1 for an error, 3 for a job that paused on a failure
  // and 4 for the time limit.
  CliRun Online(const std::string& line, const std::string& job,
                std::vector<std::string> more = {}) {
    std::vector<std::string> args = {"online", db,  "--line",    line,
                                     "--job",  job, "--log-dir", dir.path()};
    // Extra arguments come after the fixed ones, so a test can add options such as --max-seconds
    // without repeating the rest.
    args.insert(args.end(), more.begin(), more.end());
    return Cli(args);
  }
};

// The session logged every byte the host sent, in order, up to where the job ended (the host's
// transcript may go on after that).
void ExpectLogOfTranscript(const std::string& log, const std::string& transcript) {
  // Needed because an empty log is a prefix of any transcript and would pass the comparison below.
  EXPECT_FALSE(log.empty());
  EXPECT_EQ(transcript.substr(0, log.size()), log);
}

// Every sector's known warps equal what the courses shown teach a player who started from
// known and explored.
void ExpectTaught(Universe& u, const GameWorld& world, const std::string& transcript,
                  std::vector<std::vector<std::uint16_t>> known, const std::set<int>& explored) {
  // The transcript supplies the courses and the world supplies their paths, so the expectation
  // does not depend on how the job parsed the replies.
  const auto expected = TaughtWarps(world, CoursesShown(transcript), std::move(known), explored);
  // Stops after five differing sectors, so that one broken job does not print a thousand failures.
  int mismatches = 0;
  for (int s = 1; s <= kSectors && mismatches < 5; ++s) {
    // Compares vectors, so the order of the warps counts too: a sector must hold them in the order
    // in which the courses taught them.
    if (KnownWarps(u, s) != expected[static_cast<std::size_t>(s)]) {
      ADD_FAILURE() << "sector " << s;
      ++mismatches;
    }
  }
}

// A session of the core over a line to address, with a generator of a fixed seed.
struct CoreSession {
  // The four entries are the same address, so it makes no difference which of them is opened. The
  // session works directly on player.u's store, so results are there without a Reload, and a later
  // command line run sees them only after Save.
  CoreSession(Player& player, const std::string& address, int mode)
      : opener(RealLineSystem(), {address, address, address, address}),
        driver(opener),
        session(OnlineSessionServices{player.u.store(), RealFileSystem(), RealOutputFiles(),
                                      RealClock(), random, player.dir.path(),
                                      std::string(kDefaultCimSequence)},
                driver, LineSettings{}, mode, MakeOnlineJob(mode)) {}

  // Passes, waiting on the line between them, until done() holds; false after the bound.
  template <typename Done>
  bool RunUntil(Done done) {
    // done() is tested before the bound and before Running(), so a state reached by the very pass
    // that stopped the session still counts as success. A session that pauses or ends earlier
    // gives false at once instead of using up the bound.
    const auto until = RealClock().Now() + kBound;
    while (!done()) {
      if (RealClock().Now() > until || !session.Running()) return false;
      const OnlineSession::PassResult pass = session.Pass();
      // A busy pass is followed directly by the next one. After an idle pass the wait lasts at
      // most 50 ms, so the loop gets back to the bound even when the host stays silent.
      if (!pass.Busy()) {
        RealDescriptorWait().Wait(session.WaitDescriptor(), false, std::chrono::milliseconds(50));
      }
    }
    return true;
  }
  HeadlessOutcome Run() {
    return RunSessionHeadless(session, driver, RealDescriptorWait(), RealClock(), kBound);
  }

  // Members are initialised in the order written here, whatever the constructor's list says. The
  // generator, the opener and the driver must exist before the session is built from them, and
  // they are destroyed after it. The seed is fixed so that random choices repeat from run to run.
  std::mt19937 random{5};
  ConfiguredLineOpener opener;
  ComDriver driver;
  OnlineSession session;
};

// What the host's CIM report teaches an empty universe: the warps of the explored sectors and
// the trade figures of their ports.
void ExpectCimReport(Universe& u, const GameWorld& world) {
  // Walks all sectors of the world but reports at most five, each with the sector's number.
  int mismatches = 0;
  for (int s = 1; s <= world.sectorCount && mismatches < 5; ++s) {
    const auto i = static_cast<std::size_t>(s);
    const SectorRecord rec = u.Sector(s);
    const std::vector<std::uint16_t> none;
    // An explored sector must have the world's warps in the world's order and be marked 1. An
    // unexplored one must have no warps and be marked 0, so a report line stored under the wrong
    // sector shows up as well.
    const bool ok = KnownWarps(u, s) == (world.explored[i] ? world.warps[i] : none) &&
                    rec.Explored == (world.explored[i] ? 1 : 0);
    bool portOk = true;
    // The figures are compared for an explored sector with a port, three goods with an amount and
    // a percentage each. In the other cases the database must have no port for the sector, which
    // PortOfSector tells by 0.
    if (world.explored[i] && world.ports[i]) {
      PortRecord port;
      u->ReadPortInto(port, u->PortOfSector(s));
      for (int j = 0; j < 3; ++j) {
        portOk = portOk && port.Amount[j] == world.ports[i]->amount[j] &&
                 port.Percent[j] == world.ports[i]->percent[j];
      }
    } else {
      portOk = u->PortOfSector(s) == 0;
    }
    if (!ok || !portOk) {
      // Warps are named first: " port" appears when the warps are right and the port alone
      // differs.
      ADD_FAILURE() << "sector " << s << (ok ? " port" : " warps");
      ++mismatches;
    }
  }
}

TEST(OnlineEndToEnd, CimUpdateStoresTheHostsReportAndLogsWhatTheHostSent) {
  struct Case {
    const char* name;
    bool ansi;  // colours, and the display settings asked on the way to the computer
  };
  for (const Case& c : {Case{"plain", false}, Case{"colour", true}}) {
    SCOPED_TRACE(c.name);
    Player player;
    player.Save();
    HostOptions options;
    options.ansi = c.ansi;
    // The same two arguments to GenerateWorld give the same world each time; several tests build a
    // world twice and depend on that.
    SimHost host(GenerateWorld(7, kSectors), options, player.Server());
    ASSERT_TRUE(host.Listening());
    const CliRun run = player.Online(host.Address(), "cim");
    // The host is finished before its transcript and its world are looked at.
    host.Finish();
    EXPECT_EQ(run.code, 0) << run.err;
    const std::vector<std::string> lines = OutputLines(run.out);
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back(), "CIM successfully terminated");
    ExpectCimReport(player.Reload(), host.World());
    // Every byte up to the close, the computer prompt after the report's end too. Under load the
    // connection that ends the simulated server may be served as a second player: its greeting
    // then follows in the transcript.
    const std::string log = player.Log();
    const std::string transcript = ReadFileBytes(player.transcript);
    EXPECT_EQ(transcript.substr(0, log.size()), log);
    // substr throws when its start lies beyond the end of the string. The minimum keeps a log
    // longer than the transcript an ordinary test failure, reported by the comparison above.
    const std::string after = transcript.substr(std::min(log.size(), transcript.size()));
    // The first 20 bytes of the transcript are the start of the greeting, so text after the log is
    // accepted when it begins with that greeting again.
    EXPECT_TRUE(after.empty() || after.starts_with(transcript.substr(0, 20))) << after;
    // The spool holds the prompt with x in place of the digits of the time and of the sector. The
    // expected text is 48 characters long, hence the length of the part compared.
    EXPECT_EQ(ReadFileBytes(player.dir.File("spool")).substr(0, 48),
              "Computer command [TL=xx:xx:xx]:[xxxx] (?=Help)? ");
  }
}

// A game of five-digit sectors: its report has lines wider than the columns.
TEST(OnlineEndToEnd, CimUpdateOfAUniverseOfFiveDigitSectors) {
  constexpr int kLarge = 20000;
  TempDir dir;
  const std::string db = dir.File("big.nvqdb");
  // The tool itself creates this database, as Player is fixed at kSectors sectors. The universe
  // loaded further down is built with the same two sizes, 20000 and 10000.
  ASSERT_EQ(Cli({"new", db, "--sectors", "20000", "--ports", "10000"}).code, 0);
  SimHost host(GenerateWorld(7, kLarge), HostOptions{}, ServerOptions{});
  ASSERT_TRUE(host.Listening());
  const CliRun run =
      Cli({"online", db, "--line", host.Address(), "--job", "cim", "--log-dir", dir.path()});
  host.Finish();
  ASSERT_EQ(run.code, 0) << run.err;
  EXPECT_EQ(OutputLines(run.out).back(), "CIM successfully terminated");
  Universe after(kLarge, 10000);
  ASSERT_TRUE(LoadDatabase(RealFileSystem(), db, after.store()).ok());
  ExpectCimReport(after, host.World());
  // ExpectCimReport would also accept a world with hardly any ports. This makes sure that a large
  // number of port lines was really read.
  EXPECT_GT(after->PortCount(), 1000);
}

// The host's output as the player's screen shows it: colour codes and backspaced text gone.
std::string ScreenText(const std::string& bytes) {
  // Filters one line at a time and ends each with a line feed, the last one too: "a\nb" becomes
  // "a\nb\n". Text that already ends in a line feed gets no extra empty line.
  std::string text;
  std::size_t start = 0;
  while (start < bytes.size()) {
    std::size_t end = bytes.find('\n', start);
    if (end == std::string::npos) end = bytes.size();
    text += LineTextFilter::TextOf(std::string_view(bytes).substr(start, end - start), 1 << 16);
    text += '\n';
    start = end + 1;
  }
  return text;
}

// Every job against a host that behaves like the game's current server (colour codes splitting
// the prompts, the computer prompt in pieces, "N" a settings menu, "^" the interrogation mode,
// wrapped courses going on after a blank) learns what the plain host teaches.
TEST(OnlineEndToEnd, EveryJobAgainstTheCurrentServerLearnsWhatThePlainHostTeaches) {
  struct Case {
    const char* job;
    bool centred;  // start from a universe explored but for kUnexplored
  };
  const std::set<int> unexplored = {5, 77, 300, 999};
  for (const Case& c :
       {Case{"cim", false}, Case{"linear", false}, Case{"centered", true}, Case{"deadend", true}}) {
    SCOPED_TRACE(c.job);
    // Index 0 holds the result of the plain host, index 1 that of the host styled as the current
    // server. The plain run comes first and is the reference for the other.
    std::string databases[2];
    std::string outputs[2];
    for (const bool current : {false, true}) {
      Player player;
      if (c.centred) {
        for (long n = 1; n <= kSectors; ++n) {
          if (unexplored.count(static_cast<int>(n)) == 0) player.u.Warps(n, {});
        }
        // Starts the dead-end job close to the end of the universe, so it has just the last few
        // sectors to go through.
        player.u->DeadEndResume = 990;
      }
      player.Save();
      HostOptions options;
      ServerOptions server = player.Server();
      // Changes both the game's and the server's options, so it has to come before the host is
      // built from them.
      if (current) StyleAsCurrentServer(options, server);
      // On the ring with stride 17, sector s + 1 lies 17 warps after sector s. The course from 1
      // to 2 therefore lists 18 sectors, which is long enough to wrap. The generated world gives
      // no such promise, and the linear case needs wrapped courses for the check below.
      SimHost host(
          std::string(c.job) == "linear" ? StrideRing(kSectors, 17) : GenerateWorld(9, kSectors),
          options, server);
      ASSERT_TRUE(host.Listening());
      const CliRun run = player.Online(host.Address(), c.job);
      host.Finish();
      EXPECT_EQ(run.code, 0) << run.err;
      const std::string transcript = ReadFileBytes(player.transcript);
      ExpectLogOfTranscript(player.Log(), transcript);
      if (current) {
        EXPECT_EQ(transcript.find("Settings command"), std::string::npos) << "\"n\" was sent";
        // Shows that colour codes were really sent. Without this, two plain runs could be compared
        // with each other and the test would still pass.
        EXPECT_NE(transcript.find("\x1b["), std::string::npos);
        // The text looked for is an arrow and a blank at the end of one line, with the next line
        // starting with a blank and a bracketed sector.
        if (std::string(c.job) == "linear") {
          EXPECT_NE(ScreenText(transcript).find(" >\n ("), std::string::npos)
              << "no course went on after a blank";
        }
      }
      const std::size_t idx = current ? 1 : 0;
      databases[idx] = ReadFileBytes(player.db);
      // Keeps the output lines that must be the same for both hosts. Line counts and times depend
      // on how the host styles and paces its output.
      for (const std::string& line : OutputLines(run.out)) {
        // "Connected to" names the host's port, which differs between the two.
        if (!line.starts_with("Lines") && !line.starts_with("Time") &&
            !line.starts_with("Connected to")) {
          outputs[idx] += line + "\n";
        }
      }
    }
    if (std::string(c.job) == "deadend") {
      // The random courses differ from run to run; the dead ends found do not.
      EXPECT_EQ(outputs[1], outputs[0]);
    } else {
      // Compares the bytes of the two files in full, so resume points and port figures must agree
      // as well as the warps. EXPECT_TRUE on the comparison keeps the binary contents out of the
      // failure message.
      EXPECT_TRUE(databases[1] == databases[0]) << "the universes differ";
    }
  }
}

TEST(OnlineEndToEnd, LinearLearnsEveryCourseInBothWrappingStylesOverTelnetAndTcp) {
  struct Case {
    const char* name;
    CourseWrap wrap;
    bool telnet;
    std::string continuation;  // how a wrapped line begins
  };
  // A break before the sector leaves the arrow on the old line, so the new one starts with a
  // bracket. A break before the arrow moves the arrow to the new line. The telnet setting has to
  // match in the server options and in the address.
  const std::vector<Case> cases = {
      {"before the sector, telnet", CourseWrap::kBeforeSector, true, "\r\n("},
      {"before the arrow, tcp", CourseWrap::kBeforeArrow, false, "\r\n> "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Player player;
    player.Save();
    HostOptions options;
    options.wrap = c.wrap;
    SimHost host(StrideRing(kSectors, 17), options, player.Server(c.telnet));
    ASSERT_TRUE(host.Listening());
    const CliRun run = player.Online(host.Address(c.telnet), "linear");
    host.Finish();
    EXPECT_EQ(run.code, 0) << run.err;
    EXPECT_EQ(OutputLines(run.out).back(), "Zero Turn Mapping finished");
    const std::string transcript = ReadFileBytes(player.transcript);
    // Checks that the wrapping style under test occurred at all; otherwise the case would pass
    // without having joined a single course.
    EXPECT_NE(transcript.find(c.continuation), std::string::npos) << "no course was wrapped";
    Universe& u = player.Reload();
    // The player starts with no warps and nothing explored, so each step of each shown course
    // counts as something to learn, up to six warps a sector.
    ExpectTaught(u, host.World(), transcript, std::vector<std::vector<std::uint16_t>>(kSectors + 1),
                 {});
    // Only the end of the last course starts no course of its own.
    const auto courses = CoursesShown(transcript);
    EXPECT_EQ(courses.front(), (std::pair<int, int>{1, 2}));
    // A sector that starts a course learns at least its first step. The last course's destination
    // is passed over, and the loop ends at 999 because sector 1000 has no next number to ask for.
    for (int s = 1; s < kSectors; ++s) {
      if (s != courses.back().second) {
        ASSERT_FALSE(KnownWarps(u, s).empty()) << "sector " << s << " left without warps";
      }
    }
    ExpectLogOfTranscript(player.Log(), transcript);
  }
}

// The player has explored every sector but these.
const std::set<int> kUnexplored = {5, 77, 78, 300, 641, 999, 1000};

// Gives each other sector an empty warp list, which makes it explored with no known warps.
// ExploredExcept must be called with the same set when the expected warps are worked out, since
// nothing is added to an explored sector.
void ExploreAllBut(Universe& u, const std::set<int>& unexplored) {
  for (long n = 1; n <= kSectors; ++n) {
    if (unexplored.count(static_cast<int>(n)) == 0) u.Warps(n, {});
  }
}

// The complement of the set within 1 to kSectors, in the form that TaughtWarps takes.
std::set<int> ExploredExcept(const std::set<int>& unexplored) {
  std::set<int> explored;
  for (int s = 1; s <= kSectors; ++s) {
    if (unexplored.count(s) == 0) explored.insert(s);
  }
  return explored;
}

TEST(OnlineEndToEnd, CenteredInterruptedBetweenTheTwoCoursesRepeatsTheFirstNextTime) {
  Player player;
  ExploreAllBut(player.u, kUnexplored);
  {
    SimHost host(GenerateWorld(11, kSectors), HostOptions{}, player.Server());
    ASSERT_TRUE(host.Listening());
    // Mode 3 is the job that the command line calls "centered". The session sits in this inner
    // scope together with its host, so both are gone before the second host starts.
    CoreSession core(player, host.Address(), 3);
    // Stops after the first course of the pair for sector 77 was evaluated.
    ASSERT_TRUE(core.RunUntil([&] {
      // All three conditions are needed: the sector alone would also hold while its first course
      // is still being asked for, and the step number comes up for other sectors too.
      return core.session.WorkSector == 77 && core.session.CenterToggle && core.session.Step == 12;
    }));
    // The resume point moves when both courses of a sector are done. Sector 5 is complete, which
    // gives 6; sector 77 has one course of two and leaves it there.
    EXPECT_EQ(player.u->CenteredResume, 6) << "moved past 5 only";
  }
  // Hands the interrupted session's warps and resume point to the command line run, which reads
  // them from the file.
  player.Save();
  SimHost host(GenerateWorld(11, kSectors), HostOptions{}, player.Server());
  const CliRun run = player.Online(host.Address(), "centered");
  host.Finish();
  EXPECT_EQ(run.code, 0) << run.err;
  const std::string transcript = ReadFileBytes(player.transcript);
  using Courses = std::vector<std::pair<int, int>>;
  // The scan goes on from 6, so 5 is not asked for again, while 77 gets both courses although the
  // first was shown before the interruption. Sector 1000 is unexplored too but gets no course, as
  // the job stops on reaching it.
  EXPECT_EQ(CoursesShown(transcript), (Courses{{1, 77},
                                               {77, 1},
                                               {1, 78},
                                               {78, 1},
                                               {1, 300},
                                               {300, 1},
                                               {1, 641},
                                               {641, 1},
                                               {1, 999},
                                               {999, 1}}));
  Universe& u = player.Reload();
  EXPECT_EQ(u->CenteredResume, 1000);
  EXPECT_EQ(OutputLines(run.out).back(), "Zero Turn Mapping finished");
  // player.u still holds what the interrupted session learned, as the second run changed the file
  // alone. Those warps are the starting point for the expectation; the explored sectors start, and
  // stay, empty.
  std::vector<std::vector<std::uint16_t>> known(kSectors + 1);
  for (int s : kUnexplored) known[static_cast<std::size_t>(s)] = KnownWarps(player.u, s);
  ExpectTaught(u, host.World(), transcript, known, ExploredExcept(kUnexplored));
}

// A ring 1..990 in order; the dead ends 991..1000 hang off 501..510 with one two-way warp each.
GameWorld DeadEndWorld() {
  GameWorld world = EmptyWorld(kSectors);
  // The remainder closes the ring: 989 links to 990, and 990 % 990 + 1 links 990 back to 1.
  for (int s = 1; s <= 990; ++s) LinkBothWays(world, s, s % 990 + 1);
  // Subtracting 490 gives the neighbour on the ring: 991 hangs off 501 and 1000 off 510.
  for (int d = 991; d <= kSectors; ++d) LinkBothWays(world, d, d - 490);
  return world;
}

TEST(OnlineEndToEnd, DeadEndConfirmsTheSectorsThatHaveNoSecondWayOut) {
  Player player;
  std::set<int> unexplored;
  for (int d = 991; d <= kSectors; ++d) unexplored.insert(d);
  ExploreAllBut(player.u, unexplored);
  // Each candidate already knows its single warp, such as 991 to 501, but stays out of the
  // explored sectors. That is the situation in which the job has to find out whether there is a
  // second way.
  for (int d = 991; d <= kSectors; ++d) {
    player.u.Warps(d, {static_cast<std::uint16_t>(d - 490)}, false);
  }
  // Sectors from here to 990 are explored, so the job passes over them until it reaches the
  // candidates.
  player.u->DeadEndResume = 900;
  player.Save();
  SimHost host(DeadEndWorld(), HostOptions{}, player.Server(false));
  const CliRun run = player.Online(host.Address(false), "deadend");
  host.Finish();
  EXPECT_EQ(run.code, 0) << run.err;
  std::vector<std::string> reported;
  std::string expectedFile;
  for (const std::string& line : OutputLines(run.out)) {
    if (line.starts_with("dead end ")) reported.push_back(line);
  }
  std::vector<std::string> expected;
  // The loop stops before kSectors, so nine dead ends are expected, 991 to 999, in the printed
  // lines and in the file alike.
  for (int d = 991; d < kSectors; ++d) {
    expected.push_back("dead end " + std::to_string(d));
    expectedFile += std::to_string(d) + "\n";
  }
  EXPECT_EQ(reported, expected) << "the last sector is never examined";
  EXPECT_EQ(ReadFileBytes(player.dir.File("deadends.txt")), expectedFile);
  EXPECT_EQ(OutputLines(run.out).back(), "Dead-end Mapping finished");
  Universe& u = player.Reload();
  EXPECT_EQ(u->DeadEndResume, 999);
  // The neighbour knows no warp back: each candidate gets a course from it first.
  const auto courses = CoursesShown(ReadFileBytes(player.transcript));
  for (int d = 991; d < kSectors; ++d) {
    EXPECT_NE(std::find(courses.begin(), courses.end(), std::pair<int, int>{d - 490, d}),
              courses.end())
        << d;
    // A course that ended at the candidate must not have added anything: one warp before, the same
    // one after.
    EXPECT_EQ(KnownWarps(u, d), (std::vector<std::uint16_t>{static_cast<std::uint16_t>(d - 490)}));
  }
}

// The linear job's first course, from 1 to 2, has no path in this world, so the failure comes at
// once. The test looks at it first through the exit code and then from inside a session.
TEST(OnlineEndToEnd, ACourseWithoutADisplayPausesTheJobAndStartSearchesAgain) {
  GameWorld world = EmptyWorld(kSectors);
  for (int s = 3; s < kSectors; ++s) LinkBothWays(world, s, s + 1);
  LinkBothWays(world, 1, 3);  // sector 2 cannot be reached
  Player player;
  player.Save();
  {
    SimHost host(world, HostOptions{}, player.Server());
    const CliRun run = player.Online(host.Address(), "linear");
    host.Finish();
    EXPECT_EQ(run.code, 3) << run.err;
    EXPECT_EQ(OutputLines(run.out).back(), "P A U S E D");
    EXPECT_NE(run.err.find("course"), std::string::npos);
    ExpectLogOfTranscript(player.Log(), ReadFileBytes(player.transcript));
  }
  SimHost host(world, HostOptions{}, player.Server());
  // Mode 2 is the linear job. The command line run left player.u untouched, so this session starts
  // from an empty universe again and fails on the same course.
  CoreSession core(player, host.Address(), 2);
  EXPECT_EQ(core.Run(), HeadlessOutcome::kFailurePause);
  const std::int64_t lines = core.session.LinesReceived();
  core.session.Start();
  EXPECT_EQ(core.session.StatusText(), "Evaluating course information");
  // Start does not ask the host again. The job looks through the reply it already has, pauses at
  // the same step, and the unchanged line count below confirms that nothing new was read.
  EXPECT_EQ(core.Run(), HeadlessOutcome::kFailurePause) << "the reply is searched again";
  EXPECT_EQ(core.session.Step, 40);
  EXPECT_EQ(core.session.LinesReceived(), lines);
}

TEST(OnlineEndToEnd, AFullRingDuringAPauseLosesNothing) {
  Player player;
  const GameWorld world = GenerateWorld(3, kSectors);
  SimHost host(world, HostOptions{}, player.Server());
  {
    CoreSession core(player, host.Address(), 1);
    // At this step the job is in the middle of receiving the report, so the pause finds the host
    // with much still to send.
    ASSERT_TRUE(core.RunUntil([&] { return core.session.Step == 30; }));
    core.session.Pause();
    // The host sends the whole report (far more than the ring holds) while nothing is read.
    for (int round = 0; round < 400 && core.driver.Pending() < ComDriver::kRingCells - 1; ++round) {
      core.driver.Pump();
      RealDescriptorWait().Wait(
          core.session.WaitDescriptor() < 0 ? -1 : core.driver.Line()->Descriptor(), false,
          std::chrono::milliseconds(20));
    }
    ASSERT_EQ(core.driver.Pending(), ComDriver::kRingCells - 1);
    core.session.Start();
    // The ring is emptied first and the rest of the report follows from the line. A byte lost at
    // the join would show in the log or in the stored sectors below.
    EXPECT_EQ(core.Run(), HeadlessOutcome::kFinished);
    EXPECT_EQ(core.session.StatusText(), "CIM successfully terminated");
  }
  // The session's scope has ended here, so its line is closed before the host is finished.
  host.Finish();
  ExpectCimReport(player.u, world);
  ExpectLogOfTranscript(player.Log(), ReadFileBytes(player.transcript));
}

TEST(OnlineEndToEnd, AHostThatClosesMidJobEndsItWithExitOneAndKeepsTheLog) {
  Player player;
  player.Save();
  LoopbackServer server;
  // Everything the peer sends, in one string, to compare with the log. It breaks off inside the
  // computer prompt, so the job is still waiting when the connection closes.
  const std::string sent =
      "Command [TL=00:00:00]:[1] (?=Help)? : c\r\n<Computer activated>\r\n\r\nComputer comm";
  std::string keys;
  std::thread peer([&] {
    // Leaves the thread when nobody connects, so that join() below returns.
    if (!server.Accept()) return;
    server.Write("Command [TL=00:00:00]:[1] (?=Help)? : ");
    keys = server.Read(10);
    // The first 38 characters are the prompt already written above. The rest starts with "c", the
    // echo of the first key, and so goes out after the keys have been read.
    server.Write(sent.substr(38));
    server.ClosePeer();
  });
  const CliRun run = player.Online("tcp://127.0.0.1:" + std::to_string(server.port()), "cim");
  // The peer writes keys from its own thread, so the test may read it after join() and not before.
  peer.join();
  EXPECT_EQ(run.code, 1);
  EXPECT_EQ(keys, "c" + std::string(kDefaultCimSequence)) << "typed ahead in one burst";
  EXPECT_NE(run.err.find("Connection closed by the host"), std::string::npos) << run.err;
  EXPECT_EQ(OutputLines(run.out).back(), "Connection closed by the host");
  EXPECT_EQ(player.Log(), sent);
}

TEST(OnlineEndToEnd, ARefusedLineAndTheTimeLimitHaveTheirExitCodes) {
  Player player;
  player.Save();
  LoopbackServer refusing;
  // The port was bound a moment ago and no longer listens, so a connection to it is refused.
  refusing.StopListening();
  const std::string address = "tcp://127.0.0.1:" + std::to_string(refusing.port());
  // The error names the line as the user gave it, in full, not the COM port it stands in for.
  const std::vector<std::pair<std::string, std::string>> lines = {
      {address, "nvq-cli: cannot connect to " + address + ": connection refused\n"},
      {"telnet://127.0.0.1", "nvq-cli: cannot connect to telnet://127.0.0.1:23: "},
      {"/dev/nvq-no-such-device", "nvq-cli: cannot open /dev/nvq-no-such-device: "},
  };
  for (const auto& [line, error] : lines) {
    // Of the second and third line just the beginning of the error is compared: the reason that
    // follows is the system's. The second also shows port 23 filled in for an address without a
    // port.
    const CliRun refused = player.Online(line, "linear");
    EXPECT_EQ(refused.code, 1) << line;
    EXPECT_TRUE(refused.err.starts_with(error)) << refused.err;
  }

  ServerOptions slow = player.Server();
  // The host answers after a minute, far beyond the limit of 0.3 seconds, so the run can end in no
  // other way than by the limit.
  slow.latencyMs = 60000;
  SimHost host(StrideRing(kSectors, 17), HostOptions{}, slow);
  const CliRun limited = player.Online(host.Address(), "linear", {"--max-seconds", "0.3"});
  host.Finish();
  EXPECT_EQ(limited.code, 4) << limited.err;
  player.Reload();  // saved, and it loads
}

// A line that never opened taught nothing: no database is made for it, and an existing one of
// another size than asked for is refused before the line is tried.
TEST(OnlineEndToEnd, ALineThatNeverOpensCreatesNoDatabaseAndSizesMustMatch) {
  LoopbackServer refusing;
  refusing.StopListening();
  const std::string address = "tcp://127.0.0.1:" + std::to_string(refusing.port());
  {
    Player player;
    // Save was not called, so there is no file yet. The two sizes are those for a database that
    // would have to be created.
    const CliRun run = player.Online(address, "linear", {"--sectors", "1000", "--ports", "1000"});
    EXPECT_EQ(run.code, 1);
    EXPECT_FALSE(RealFileSystem().FileSize(player.db).has_value()) << "no database was created";
  }
  struct Case {
    std::vector<std::string> size;
    std::string message;
  };
  // The saved database has 1000 sectors and 1000 ports; each case asks for 2000 of one of them and
  // leaves the other out.
  const std::vector<Case> cases = {
      {{"--sectors", "2000"}, "nvq-cli: --sectors 2000: "},
      {{"--ports", "2000"}, "nvq-cli: --ports 2000: "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.size.front());
    Player player;
    player.Save();
    // Taken before the run, to show byte for byte that a refused run does not write to the file.
    const std::string before = ReadFileBytes(player.db);
    const CliRun run = player.Online(address, "linear", c.size);
    EXPECT_EQ(run.code, 1);
    EXPECT_TRUE(run.err.starts_with(c.message)) << run.err;
    EXPECT_EQ(run.out, "") << "the line was not tried";
    EXPECT_EQ(ReadFileBytes(player.db), before);
  }
}

// A spool that cannot be written ends the CIM job with "I/O Error" and exit code 1; a planted
// link in its place is not followed.
TEST(OnlineEndToEnd, ASpoolThatCannotBeWrittenIsAnErrorAndALinkIsNotFollowed) {
  Player player;
  player.Save();
  // The link points to a file that does not exist. Opening the spool through it for writing would
  // create that file, which is what the last check looks for.
  ASSERT_EQ(::symlink(player.dir.File("elsewhere").c_str(), player.dir.File("spool").c_str()), 0);
  SimHost host(GenerateWorld(7, kSectors), HostOptions{}, player.Server());
  const CliRun run = player.Online(host.Address(), "cim");
  host.Finish();
  EXPECT_EQ(run.code, 1);
  ASSERT_FALSE(OutputLines(run.out).empty());
  EXPECT_TRUE(OutputLines(run.out).back().starts_with("I/O Error")) << run.out;
  EXPECT_TRUE(run.err.starts_with("nvq-cli: " + player.dir.File("spool") + ": I/O Error"))
      << run.err;
  EXPECT_FALSE(std::filesystem::exists(player.dir.File("elsewhere")));
}

TEST(OnlineEndToEnd, BadArgumentsAreRefusedBeforeTheDatabaseOrTheLineIsTouched) {
  struct Case {
    const char* name;
    std::vector<std::string> more;
    std::string message;
  };
  const std::vector<Case> cases = {
      {"a malformed CIM sequence", {"--cim-sequence", "\\x4"}, "--cim-sequence: "},
      {"a log directory that does not exist",
       {"--log-dir", "/nonexistent/nvq"},
       "not a writable directory"},
      {"a job that does not exist", {"--job", "spiral"}, "--job"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Player player;
    // Builds the arguments by hand, as Online passes a job of its own and a log directory that
    // would stand beside the ones under test.
    std::vector<std::string> args = {"online", player.db, "--line", "tcp://127.0.0.1:1"};
    // The case about the job brings its own --job; the others need a valid one so that their own
    // argument is what gets refused.
    if (c.more.front() != "--job") args.insert(args.end(), {"--job", "cim"});
    args.insert(args.end(), c.more.begin(), c.more.end());
    const CliRun run = Cli(args);
    EXPECT_EQ(run.code, 1);
    EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
    EXPECT_EQ(run.out, "");
    EXPECT_FALSE(RealFileSystem().FileSize(player.db).has_value()) << "no database was created";
  }
}

// The simulated game on the far side of a pseudo terminal stands in for a modem on a serial port.
TEST(OnlineEndToEnd, CimUpdateOverASerialDeviceWithTheModemOptions) {
  Player player;
  Options options;
  ModemOptions modem;
  modem.Speed = 6;     // 19200 bit/s
  modem.Parity = 4;    // none
  modem.DataBits = 1;  // 8: the CIM sequence has bytes above 127
  // The options file lies in the same directory as the database, and the run gets its line
  // settings from it.
  ASSERT_EQ(
      SaveOptionsFile(RealFileSystem(), player.dir.File(kOptionsFileName), options, modem).status,
      OptionsFileStatus::kOk);
  // The game sits on the far side and the job opens the near side by its name. The near descriptor
  // stays open here for the whole exchange: on Linux, reading the far side fails while nobody has
  // the near side open, as before the job starts.
  int far = -1;
  int near = -1;
  char name[128] = {};
  if (::openpty(&far, &near, name, nullptr, nullptr) != 0) GTEST_SKIP() << "no pseudo terminal";
  // Raw from the start: a terminal in its usual mode would echo the game's greeting back to it
  // before the job has opened the device.
  termios raw{};
  ::tcgetattr(near, &raw);
  ::cfmakeraw(&raw);
  ::tcsetattr(near, TCSANOW, &raw);
  const GameWorld world = GenerateWorld(9, kSectors);
  HostOptions hostOptions;
  hostOptions.cimSequence = std::string(kDefaultCimSequence);
  GameHost game(world, hostOptions);
  // Written by the test and read by the modem thread, hence atomic. sentByHost is a plain string,
  // because the test reads it after join().
  std::atomic<bool> done = false;
  std::string sentByHost;
  std::thread modemSide([&] {
    game.Start();
    // The number of rounds is a second way out: with up to 10 ms of polling each, the thread ends
    // after about 20 seconds even if done is never set.
    for (int round = 0; round < 2000 && !done; ++round) {
      const std::string out = game.TakeOutput();
      if (!out.empty()) {
        sentByHost += out;
        [[maybe_unused]] const ssize_t n = ::write(far, out.data(), out.size());
      }
      pollfd entry{far, POLLIN, 0};
      // The short timeout brings the loop back to TakeOutput, so output is passed on although no
      // key has arrived.
      if (::poll(&entry, 1, 10) == 1) {
        char keys[256];
        const ssize_t n = ::read(far, keys, sizeof keys);
        if (n > 0) game.Receive(std::string_view(keys, static_cast<std::size_t>(n)));
      }
    }
  });
  const CliRun run = player.Online(name, "cim", {"--max-seconds", "20"});
  // Set before join(), which would otherwise wait for the remaining rounds. Both descriptors are
  // closed after the thread has stopped using them.
  done = true;
  modemSide.join();
  ::close(near);
  ::close(far);
  EXPECT_EQ(run.code, 0) << run.err;
  EXPECT_EQ(OutputLines(run.out).back(), "CIM successfully terminated");
  ExpectCimReport(player.Reload(), world);
  ExpectLogOfTranscript(player.Log(), sentByHost);
}

// Every warp the database knows is one of the world's; the share of the world's it knows.
double KnownShareWithoutFalseWarps(Universe& u, const GameWorld& world) {
  // Counts warps by direction, so a two-way link counts twice. Knowing 3 of 4 gives 0.75. A warp
  // that the world lacks fails the test and adds nothing to the share; the first five are named.
  double known = 0;
  double total = 0;
  int falseWarps = 0;
  for (int s = 1; s <= world.sectorCount; ++s) {
    const auto& warps = world.warps[static_cast<std::size_t>(s)];
    total += static_cast<double>(warps.size());
    for (const std::uint16_t w : KnownWarps(u, s)) {
      if (std::find(warps.begin(), warps.end(), w) == warps.end()) {
        if (++falseWarps <= 5) ADD_FAILURE() << "a warp the world lacks: " << s << " -> " << w;
      } else {
        ++known;
      }
    }
  }
  return known / total;
}

// The course count of a progress line; -1 for any other line.
std::int64_t CoursesShownIn(const std::string& line) {
  const std::string prefix = "Complete: ";
  if (!line.starts_with(prefix)) return -1;
  // stoll stops at the first character that is not part of the number, so the rest of the progress
  // line does not matter. A number must follow the prefix, or it throws.
  return std::stoll(line.substr(prefix.size()));
}

TEST(OnlineEndToEnd, CompleteMappingLearnsTheWorldAndNoWarpItLacks) {
  struct Case {
    const char* name;
    int latencyMs;
    bool flush;
    std::string pipeline;
    bool fallsBack;
  };
  // The second case expects the job to notice that keys sent ahead are lost and to go on one at a
  // time. The other two must finish without that message, so falling back needlessly is a failure
  // too.
  const std::vector<Case> cases = {
      {"16 outstanding behind a round trip of 5 ms", 5, false, "16", false},
      {"a host that flushes what is typed ahead", 0, true, "8", true},
      {"one at a time", 0, false, "1", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Player player;
    player.Save();
    ServerOptions server = player.Server();
    server.latencyMs = c.latencyMs;
    // No check here reads the transcript, so none is written.
    server.transcriptPath.clear();
    HostOptions options;
    options.flushTypeAhead = c.flush;
    SimHost host(GenerateWorld(12, kSectors), options, server);
    ASSERT_TRUE(host.Listening());
    const CliRun run = player.Online(host.Address(), "complete",
                                     {"--pipeline", c.pipeline, "--max-seconds", "60"});
    host.Finish();
    ASSERT_EQ(run.code, 0) << run.err;
    const std::vector<std::string> lines = OutputLines(run.out);
    EXPECT_TRUE(lines.back().starts_with("Mapping complete: ")) << lines.back();
    EXPECT_EQ(run.out.find("Pipelining off: ") != std::string::npos, c.fallsBack) << run.out;
    // Up to one warp in a hundred may stay unknown, while a single false one fails inside the
    // helper.
    EXPECT_GE(KnownShareWithoutFalseWarps(player.Reload(), host.World()), 0.99);
    // The state file stays beside the database after the job has finished.
    EXPECT_TRUE(RealFileSystem().FileSize(player.db + ".map-state").has_value());
  }
}

// The current server sends its output in small pieces, so a whole map takes minutes: a few
// seconds of it show the pipelined dialogue reading its coloured, spinner-erased, wrapped replies.
TEST(OnlineEndToEnd, CompleteMappingReadsTheCurrentServer) {
  for (const std::string pipeline : {"16", "1"}) {
    SCOPED_TRACE(pipeline);
    Player player;
    player.Save();
    ServerOptions server = player.Server();
    server.transcriptPath.clear();
    HostOptions options;
    StyleAsCurrentServer(options, server);
    SimHost host(GenerateWorld(14, kSectors), options, server);
    ASSERT_TRUE(host.Listening());
    const CliRun run =
        player.Online(host.Address(), "complete", {"--pipeline", pipeline, "--max-seconds", "4"});
    host.Finish();
    // Code 4 is the expected end: four seconds are too short for the map, and what was learned by
    // then must have been saved.
    EXPECT_EQ(run.code, 4) << run.err;
    EXPECT_EQ(run.out.find("Pipelining off"), std::string::npos) << run.out;
    EXPECT_GT(KnownShareWithoutFalseWarps(player.Reload(), host.World()), 0.0) << run.out;
  }
}

TEST(OnlineEndToEnd, CompleteMappingCancelledGoesOnWhereItStoppedNextTime) {
  Player player;
  player.Save();
  ServerOptions server = player.Server();
  // The delay slows the first run down, so three seconds are not enough to finish the map.
  server.latencyMs = 20;
  server.transcriptPath.clear();
  std::int64_t before = 0;
  {
    SimHost host(GenerateWorld(13, kSectors), HostOptions{}, server);
    const CliRun first = player.Online(host.Address(), "complete", {"--max-seconds", "3"});
    host.Finish();
    ASSERT_EQ(first.code, 4) << first.err;
    for (const std::string& line : OutputLines(first.out)) {
      // Ends up as the highest count shown. Other lines give -1, which can never replace the
      // starting 0, so the assertion below also fails when no progress line was printed.
      before = std::max(before, CoursesShownIn(line));
    }
    ASSERT_GT(before, 0);
  }
  // The first host is gone with its scope, so its world is generated again from the same
  // arguments.
  const double share = KnownShareWithoutFalseWarps(player.Reload(), GenerateWorld(13, kSectors));
  EXPECT_GT(share, 0.0);
  // Proves that the first run stopped short. Had it finished, the second run would have nothing
  // left to go on with.
  EXPECT_LT(share, 0.99);
  server.latencyMs = 0;
  SimHost host(GenerateWorld(13, kSectors), HostOptions{}, server);
  const CliRun second = player.Online(host.Address(), "complete", {"--max-seconds", "60"});
  host.Finish();
  ASSERT_EQ(second.code, 0) << second.err;
  const std::string finished = "Mapping complete: ";
  const std::string last = OutputLines(second.out).back();
  ASSERT_TRUE(last.starts_with(finished)) << last;
  // The final count includes the courses of the first run, so it must exceed the count last shown
  // there. If the state were ignored, the share check below could still pass, but this count would
  // start from nothing.
  EXPECT_GT(std::stoll(last.substr(finished.size())), before) << "the count goes on from the state";
  EXPECT_GE(KnownShareWithoutFalseWarps(player.Reload(), host.World()), 0.99);
}

}  // namespace
}  // namespace nvq::test
