/*
 * Feeds keys to a simulated game server through Receive and compares the bytes it prints, fetched
 * with TakeOutput, with the text a player would get. The tests start a host on a world and options
 * and take its greeting before the keys under test, because TakeOutput hands over what has
 * gathered since the last call. One test also gives the CIM report to the program's evaluator, so
 * that the printer and the reader of the report are held to the same world. For the current
 * server's style, output is mostly reduced to screen text first.
 */
#include "gamesim/game_host.h"

#include <gtest/gtest.h>

#include <string>

#include "capture/cim_evaluation.h"
#include "capture/line_text_filter.h"
#include "online/cim_sequence.h"
#include "support/memory_file_system.h"
#include "support/universe_fixture.h"

namespace nvq {
namespace {

// Ten sectors: 1 > 2 > 3 > 4 > 5 > 1 one way round, 2 < 3 back, and sector 10 cut off.
GameWorld SmallWorld() {
  // The lists are indexed by sector number, so 10 sectors need 11 entries and entry 0 is a
  // placeholder. Sector 3 is left unexplored: a course prints it as (3) and the CIM report omits
  // it. Nothing leads to sector 10, which gives a destination without a route.
  GameWorld world;
  world.sectorCount = 10;
  world.warps = {{}, {2}, {1, 3}, {2, 4}, {5}, {1}, {1}, {1}, {1}, {1}, {}};
  world.explored.assign(11, true);
  world.explored[3] = false;
  world.ports.assign(11, std::nullopt);
  // A negative amount is printed as a minus sign and the padded number: -1200 with 80 percent
  // becomes "- 1200  80%" in the report.
  world.ports[2] = WorldPort{1, {-1200, -300, 2500}, {80, 45, 100}};
  return world;
}

HostOptions Plain() {
  HostOptions options;
  options.cimSequence = std::string(kDefaultCimSequence);
  return options;
}

std::string Talk(GameHost& host, std::string_view keys) {
  host.Receive(keys);
  return host.TakeOutput();
}

// The command prompt ends in a colon and a space and the computer prompt does not, so the end of a
// reply tells which menu the host is in.
constexpr const char* kCommandPrompt = "Command [TL=00:00:00]:[1] (?=Help)? : ";
constexpr const char* kComputerPrompt = "Computer command [TL=00:00:00]:[1] (?=Help)? ";

TEST(GameHostTest, KeysTypedAheadInOneBurstAreTakenInOrder) {
  const GameWorld world = SmallWorld();
  const std::string keys = "cf1\r5\r";
  GameHost burst(world, Plain());
  burst.Start();
  const std::string greeting = burst.TakeOutput();
  EXPECT_EQ(greeting, std::string("\r\nNVQ game simulator: 10 sectors.\r\n\r\n") + kCommandPrompt);
  const std::string replies = Talk(burst, keys);
  EXPECT_EQ(replies, std::string("C\r\n<Computer activated>\r\n\r\n") + kComputerPrompt +
                         "F\r\nWhat is the starting sector ? 1\r\n"
                         "What is the destination sector? 5\r\n\r\n"
                         "The shortest path (4 hops, 4 turns) from sector 1 to sector 5 is:\r\n"
                         "1 > 2 > (3) > 4 > 5\r\n\r\n" +
                         kComputerPrompt);
  // A fresh host gets one key per Receive; the joined replies must equal the burst's, so the way
  // input is split up must not show.
  GameHost oneByOne(world, Plain());
  oneByOne.Start();
  oneByOne.TakeOutput();
  std::string slow;
  for (const char key : keys) slow += Talk(oneByOne, std::string_view(&key, 1));
  EXPECT_EQ(slow, replies);
}

TEST(GameHostTest, FlushingHostDropsWhatWasTypedAheadOfItsPrompt) {
  const GameWorld world = SmallWorld();
  HostOptions options = Plain();
  options.flushTypeAhead = true;
  GameHost host(world, options);
  host.Start();
  host.TakeOutput();
  // The second course was typed before the prompt that follows the first: it is lost, and so
  // is the rest of the burst after "c".
  EXPECT_EQ(Talk(host, "cf1"), std::string("C\r\n<Computer activated>\r\n\r\n") + kComputerPrompt);
  // The answers 1 and 5 were typed ahead of their questions too, yet they survive: the flush comes
  // with the computer prompt, not with a question. The second course in the burst must leave no
  // trace.
  const std::string first = Talk(host, "f1\r5\rf2\r1\r");
  EXPECT_NE(first.find("from sector 1 to sector 5 is:"), std::string::npos);
  EXPECT_EQ(first.find("from sector 2"), std::string::npos);
  EXPECT_TRUE(first.ends_with(kComputerPrompt));
  // Keys sent after the prompt are taken.
  EXPECT_NE(Talk(host, "f2\r1\r").find("from sector 2 to sector 1 is:"), std::string::npos);
}

// The keys holding a NUL are built with an explicit length of 8, since a string made from the bare
// literal would stop at the NUL. That literal is in two pieces because \0 directly followed by 10
// would be read as the octal escape \010.
TEST(GameHostTest, RefusalsAndLineEnds) {
  const GameWorld world = SmallWorld();
  GameHost host(world, Plain());
  host.Start();
  host.TakeOutput();
  EXPECT_EQ(Talk(host, "x"),
            std::string("X\r\nInvalid command; ? lists the commands.\r\n\r\n") + kCommandPrompt);
  Talk(host, "c");
  // A telnet client's CR NUL and CR LF are one Enter key each.
  EXPECT_EQ(Talk(host, std::string("f1\r\0"
                                   "10\r\n",
                                   8)),
            std::string("F\r\nWhat is the starting sector ? 1\r\n"
                        "What is the destination sector? 10\r\n\r\n"
                        "No route from sector 1 to sector 10 is known to the computer.\r\n\r\n") +
                kComputerPrompt);
  EXPECT_EQ(Talk(host, "f0\r"), std::string("F\r\nWhat is the starting sector ? 0\r\n"
                                            "That is not a sector of this universe.\r\n") +
                                    kComputerPrompt);
  EXPECT_EQ(Talk(host, "f\r"), std::string("F\r\nWhat is the starting sector ? \r\n"
                                           "That is not a sector of this universe.\r\n") +
                                   kComputerPrompt);
  // Quitting goes up one level at a time, first to the command prompt and then out of the game,
  // where no prompt follows the goodbye.
  EXPECT_EQ(Talk(host, "q"), std::string("Q\r\n<Computer deactivated>\r\n\r\n") + kCommandPrompt);
  EXPECT_EQ(Talk(host, "q"), "Q\r\nGoodbye.\r\n");
  EXPECT_TRUE(host.Ended());
}

// With ansi set, colour codes inside the command prompt break up the help mark, so a search for
// its plain text fails. Opening the computer then passes through two questions, and answering n
// and y reaches a prompt whose help mark is in one piece. Searching for "ommand" works whether or
// not a colour code follows the C.
TEST(GameHostTest, ColourPromptLeadsThroughTheDisplaySettings) {
  const GameWorld world = SmallWorld();
  HostOptions options = Plain();
  options.ansi = true;
  GameHost host(world, options);
  host.Start();
  const std::string greeting = host.TakeOutput();
  const std::string prompt = greeting.substr(greeting.rfind("\r\n") + 2);
  EXPECT_NE(prompt.find("ommand"), std::string::npos);
  EXPECT_NE(prompt.find('\x1b'), std::string::npos);
  EXPECT_EQ(prompt.find("(?=Help)?"), std::string::npos);
  const std::string question = Talk(host, "c");
  EXPECT_TRUE(question.ends_with("Change the display settings (Y/N)? ")) << question;
  const std::string questionLine = question.substr(question.rfind("\r\n") + 2);
  EXPECT_NE(questionLine.find("ommand"), std::string::npos) << questionLine;
  EXPECT_NE(questionLine.find('\x1b'), std::string::npos) << questionLine;
  EXPECT_EQ(Talk(host, "n"), "n\r\nDo you wish to keep these settings? ");
  const std::string computer = Talk(host, "y");
  EXPECT_TRUE(computer.starts_with("y\r\n<Computer activated>\r\n\r\n")) << computer;
  EXPECT_TRUE(computer.ends_with("[TL=00:00:00]:[1] (?=Help)? ")) << computer;
  EXPECT_NE(computer.find("\x1b[1;32mComputer command "), std::string::npos);
}

// The two course questions count as prompts as well, so this exchange has four prompts and four
// noise lines. The exact comparison needs the host to give those lines in a fixed order.
TEST(GameHostTest, NoiseComesBeforeEveryPromptOnly) {
  const GameWorld world = SmallWorld();
  HostOptions options = Plain();
  options.noise = true;
  GameHost host(world, options);
  host.Start();
  host.TakeOutput();
  EXPECT_EQ(Talk(host, "cf1\r2\r"),
            std::string("C\r\n<Computer activated>\r\n\r\n"
                        "Subspace static crackles over the radio.\r\n") +
                kComputerPrompt +
                "F\r\nThe Federation reminds all pilots to fly safely.\r\n"
                "What is the starting sector ? 1\r\n"
                "Your scanners show nothing unusual.\r\n"
                "What is the destination sector? 2\r\n\r\n"
                "The shortest path (1 hops, 1 turns) from sector 1 to sector 2 is:\r\n"
                "1 > 2\r\n\r\n"
                "A trader hails you and flies on.\r\n" +
                kComputerPrompt);
}

TEST(GameHostTest, CommandsCanBeAdded) {
  const GameWorld world = SmallWorld();
  GameHost host(world, Plain());
  // The host accepts d for the registered D and echoes the key before the handler runs. The
  // handler has to show the next prompt itself, or the reply would end after the sector line.
  host.AddCommand(GameHost::Prompt::kCommand, 'D', "Display the sector", [](GameHost& h) {
    h.PrintLine("Sector  : " + std::to_string(h.ShipSector()));
    h.ShowPrompt(GameHost::Prompt::kCommand);
  });
  host.Start();
  host.TakeOutput();
  EXPECT_EQ(Talk(host, "d"), std::string("D\r\nSector  : 1\r\n") + kCommandPrompt);
  EXPECT_NE(Talk(host, "?").find(" D  Display the sector\r\n"), std::string::npos);
}

// What the program's CIM update writes to its spool from the lines it receives after sending
// the sequence: its own prompt text, then every completed line.
std::string Spool(const std::string& printed) {
  std::string spool = "Computer command [TL=xx:xx:xx]:[xxxx] (?=Help)? ";
  std::size_t start = 0;
  while (true) {
    const std::size_t end = printed.find("\r\n", start);
    // Text after the last line end is an unfinished line, such as the next prompt, and is left
    // out: "a\r\nb\r\nc" adds "a\nb\n".
    if (end == std::string::npos) break;
    spool += printed.substr(start, end - start) + "\n";
    start = end + 2;
  }
  return spool;
}

TEST(GameHostTest, CimReportTeachesTheExploredSectorsAndTheirPorts) {
  const GameWorld world = GenerateWorld(5, 1000);
  GameHost host(world, Plain());
  host.Start();
  Talk(host, "c");
  const std::string before = host.TakeOutput();
  // The prompt on which the report begins went out with the reply to "c", so it is put back in
  // front to rebuild the first line.
  const std::string printed = std::string(kComputerPrompt) + Talk(host, kDefaultCimSequence);
  EXPECT_TRUE(printed.starts_with(std::string(kComputerPrompt) + ": \r\n"))
      << printed.substr(0, 80);
  EXPECT_NE(printed.find("\r\n\r\n: \r\n"), std::string::npos);
  EXPECT_NE(printed.find("\r\n\r\n: ENDINTERROG\r\n"), std::string::npos);
  EXPECT_TRUE(printed.ends_with(kComputerPrompt));

  test::Universe universe(1000, 1000);
  test::MemoryFileSystem fs;
  fs.Add("spool", Spool(printed));
  SilentFeedback feedback;
  const CimEvaluationResult result =
      EvaluateCimFile("spool", false, universe.store(), fs, feedback);
  EXPECT_TRUE(result.reportFound);
  EXPECT_EQ(result.invalidSectorLines, 0u);
  EXPECT_EQ(result.invalidPortLines, 0u);
  int explored = 0;
  int ports = 0;
  for (int s = 1; s <= 1000; ++s) {
    SectorRecord record;
    universe->ReadSectorInto(record, s);
    // The flag must agree both ways: explored sectors are learned and the others stay unknown. An
    // unexplored sector has nothing further to compare.
    EXPECT_EQ(record.Explored != 0, world.explored[s]) << s;
    if (!world.explored[s]) continue;
    ++explored;
    // Empty warp slots hold 0 and are dropped before comparing; the order of the remaining warps
    // must match the world's.
    std::vector<std::uint16_t> warps;
    for (const std::uint16_t w : record.Warps) {
      if (w != 0) warps.push_back(w);
    }
    EXPECT_EQ(warps, world.warps[s]) << s;
    EXPECT_EQ(record.HasPort != 0, world.ports[s].has_value()) << s;
    if (!world.ports[s]) continue;
    ++ports;
    PortRecord port;
    universe->ReadPortInto(port, universe->PortOfSector(s));
    EXPECT_EQ(port.Class, world.ports[s]->portClass) << s;
    EXPECT_EQ(test::Field(port.Amount[2]), world.ports[s]->amount[2]) << s;
    EXPECT_EQ(port.Percent[0], world.ports[s]->percent[0]) << s;
  }
  // These floors keep the test from passing on a world with so few explored sectors or ports that
  // the loop compares next to nothing.
  EXPECT_GT(explored, 100);
  EXPECT_GT(ports, 30);
}

TEST(GameHostTest, CimSequenceCountsOnlyAtTheComputerPrompt) {
  const GameWorld world = SmallWorld();
  // A sequence of bytes that are no command at the command prompt.
  constexpr std::string_view kDefaultCimSequence =
      "\xC4\xB3\xDA\xBF\xC0\xD9"
      "cim";
  // The local constant hides the library's of the same name, so the host and the calls below share
  // these nine bytes. Its literal is split before "cim" because c is a hexadecimal digit and would
  // be drawn into the escape \xD9.
  HostOptions options = Plain();
  options.cimSequence = std::string(kDefaultCimSequence);
  GameHost host(world, options);
  host.Start();
  host.TakeOutput();
  EXPECT_EQ(Talk(host, kDefaultCimSequence).find("ENDINTERROG"), std::string::npos);
  Talk(host, "c");
  // A broken sequence is dropped; the whole one still works afterwards.
  EXPECT_EQ(Talk(host, std::string(kDefaultCimSequence.substr(0, 3))), "");
  // Enter does not continue the three bytes held so far, so the match is given up and Enter gets
  // its ordinary answer, a line end and a new prompt.
  EXPECT_EQ(Talk(host, "\r"), std::string("\r\n") + kComputerPrompt);
  const std::string report = Talk(host, kDefaultCimSequence);
  EXPECT_NE(report.find("   2    1    3\r\n"), std::string::npos) << report;
  EXPECT_NE(report.find("   2 - 1200  80% -  300  45%   2500 100%\r\n"), std::string::npos);
  EXPECT_EQ(report.find("   3    2    4"), std::string::npos);
}

}  // namespace
}  // namespace nvq

namespace nvq {
namespace {

// What the player's screen shows of the current server's output.
std::string Screen(const std::string& bytes) {
  std::string text;
  std::size_t start = 0;
  // Each line is filtered without its LF, which is then added back: "a\r\x1b[0m\nb" becomes
  // "a\nb". The piece after the last LF gets no newline, so a prompt stays at the very end for the
  // ends_with checks.
  for (std::size_t end; (end = bytes.find('\n', start)) != std::string::npos; start = end + 1) {
    text += LineTextFilter::TextOf(std::string_view(bytes).substr(start, end - start), 1000) + "\n";
  }
  return text + LineTextFilter::TextOf(std::string_view(bytes).substr(start), 1000);
}

TEST(GameHostTest, TheCurrentServerStyle) {
  GameWorld world = SmallWorld();
  HostOptions options;
  options.style = HostStyle::kCurrent;
  GameHost host(world, options);
  host.Start();
  const std::string command = host.TakeOutput();
  EXPECT_EQ(command.find("(?=Help)?"), std::string::npos) << "colour codes split the help mark";
  EXPECT_TRUE(Screen(command).ends_with("Command [TL=00:00:00]:[1] (?=Help)? : "));
  const std::string computer = Talk(host, "c");
  EXPECT_TRUE(
      Screen(computer).ends_with("<Computer activated>\n\n"
                                 "Computer command [TL=00:00:00]:[1] (?=Help)? "))
      << Screen(computer);
  EXPECT_NE(computer.find("\r\x1b[0m\n"), std::string::npos) << "lines end CR ESC[0m LF";
  EXPECT_EQ(Screen(Talk(host, "f")), "F\nWhat is the starting sector [1] ? ");
  EXPECT_EQ(Screen(Talk(host, "\r")), "\nWhat is the destination sector? ") << "Enter takes [1]";
  const std::string course = Talk(host, "4\r");
  // The progress text is sought in the raw bytes because the backspaces after it let the host
  // write over it; on the screen that line starts with "Computed." instead.
  EXPECT_NE(course.find("Computing shortest path...\b"), std::string::npos);
  EXPECT_NE(Screen(course).find("\nComputed.  "), std::string::npos);
  EXPECT_NE(Screen(course).find("The shortest path (3 hops, 3 turns) from sector 1 to sector 4 "
                                "is:\n1 > 2 > (3) > 4\n"),
            std::string::npos)
      << Screen(course);
  // "^" is not echoed; the mode's prompt ": " stands on a line of its own after the prompt's.
  const std::string report = Talk(host, "^IRQ");
  EXPECT_TRUE(report.starts_with("\r\x1b[0m\n: \r\n   1    2\r\n   2    1    3\r\n"));
  EXPECT_NE(report.find("\r\n\r\n: \r\n   2 - 1200  80% -  300  45%   2500 100% \r\n\r\n: "
                        "ENDINTERROG\r\n"),
            std::string::npos)
      << report;
  const std::string settings = Screen(Talk(host, "n"));
  EXPECT_NE(settings.find("<Set ANSI and misc settings>"), std::string::npos);
  EXPECT_TRUE(settings.ends_with("Settings command (?=Help) [Q] "));
  EXPECT_TRUE(Screen(Talk(host, "f")).ends_with("Settings command (?=Help) [Q] "))
      << "the settings menu waits for its own commands";
  // This check tells the computer prompt from the command prompt, which ends in a colon and a
  // space and would fail it.
  EXPECT_TRUE(Screen(Talk(host, "q")).ends_with("(?=Help)? "));
}

}  // namespace
}  // namespace nvq
