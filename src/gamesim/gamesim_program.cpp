/*
 * Turns the command line into a universe and two sets of options, then runs a server over them
 * until it ends. Settings that need no universe are parsed and converted first; the ship's sector
 * is checked only after the world is loaded or generated, since its range depends on the sector
 * count. Messages go to err, which leaves out to the port number once the arguments are accepted.
 */
#include "gamesim/gamesim_program.h"

#include <CLI/CLI.hpp>

#include <algorithm>
#include <iostream>
#include <map>

#include "gamesim/host_server.h"
#include "online/cim_sequence.h"
#include "universe/records.h"

namespace nvq {

int RunGamesim(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err,
               FileSystem& fs, Clock& clock) {
  CLI::App app("A simulated game host for practice, demos and tests of NVQ's online jobs.",
               "nvq-gamesim");
  std::string worldFile;
  std::uint64_t seed = 1;
  int sectors = 1000;
  ServerOptions server;
  HostOptions host;
  bool raw = false;
  // The default is written as text so that it passes through the same parser as a sequence given
  // by the user.
  std::string cimText = WriteCimSequence(kDefaultCimSequence);
  std::string wrap = "sector";
  auto* world = app.add_option("--world", worldFile, "Serve the universe of a database (.dtb)");
  app.add_option("--seed", seed, "Seed of a generated universe")->excludes(world);
  app.add_option("--sectors", sectors, "Sectors of a generated universe")
      ->check(CLI::Range(2, kMaxSectorCount))
      ->excludes(world);
  app.add_option("--port", server.port, "Port on 127.0.0.1; 0 picks a free one")
      ->check(CLI::Range(0, 65535));
  app.add_flag("--raw", raw, "Plain TCP instead of telnet");
  app.add_flag("--ansi", host.ansi, "Colour, with the computer's display settings question");
  std::string style = "parts";
  app.add_option("--style", style,
                 "parts: the prompts as the jobs' dialogue is written; current: as the game's "
                 "current server, colour on, output in small pieces")
      ->check(CLI::IsMember({"parts", "current"}));
  app.add_option("--latency-ms", server.latencyMs,
                 "Round trip: every reply arrives this long after its keys; keys sent ahead "
                 "overlap")
      ->check(CLI::Range(0, 60000));
  app.add_flag("--flush-typeahead", host.flushTypeAhead,
               "Drop keys already received whenever a prompt is shown");
  app.add_flag("--noise", host.noise, "An unrelated line before every prompt");
  app.add_option("--wrap", wrap, "Break long courses before the sector or before the arrow")
      ->check(CLI::IsMember({"sector", "arrow"}));
  app.add_option("--transcript", server.transcriptPath, "Write every data byte sent to FILE");
  app.add_option("--cim-sequence", cimText, "The CIM sequence, plain letters and \\xNN escapes");
  app.add_option("--ship-sector", host.shipSector, "The sector the ship is in");
  app.add_flag("--once", server.once, "End when the first player leaves");
  app.add_flag("--login", host.login, "Ask a name and a password before the command prompt");
  try {
    // CLI11 takes a vector of arguments last one first, so they are turned round before parsing.
    std::vector<std::string> reversed(arguments.rbegin(), arguments.rend());
    app.parse(reversed);
  } catch (const CLI::ParseError& error) {
    // A request for help arrives here as an exception too: exit prints it to out and returns 0,
    // while a mistake goes to err with the library's own non-zero code.
    return app.exit(error, out, err);
  }
  const std::optional<std::string> cim = ParseCimSequence(cimText);
  if (!cim) {
    err << "nvq-gamesim: --cim-sequence: not plain letters and \\xNN escapes: " << cimText << "\n";
    return 1;
  }
  host.cimSequence = *cim;
  host.wrap = wrap == "arrow" ? CourseWrap::kBeforeArrow : CourseWrap::kBeforeSector;
  server.telnet = !raw;
  // Applied after the plain options are in place, because it overrides the style and the piece
  // settings in both structures.
  if (style == "current") StyleAsCurrentServer(host, server);

  GameWorld universe;
  if (!worldFile.empty()) {
    std::string error;
    std::optional<GameWorld> loaded = LoadWorld(fs, worldFile, error);
    if (!loaded) {
      err << "nvq-gamesim: " << error << "\n";
      return 1;
    }
    universe = std::move(*loaded);
  } else {
    universe = GenerateWorld(seed, sectors);
  }
  // With 1000 sectors, 1 and 1000 pass while 0 and 1001 end the program before a socket is opened.
  if (!universe.ValidSector(host.shipSector)) {
    err << "nvq-gamesim: --ship-sector: not a sector of this universe\n";
    return 1;
  }

  // The server keeps references to universe and clock, so both must outlive it; universe is
  // declared earlier and is therefore destroyed later.
  HostServer hostServer(universe, host, server, clock);
  std::string error;
  if (!hostServer.Listen(error)) {
    err << "nvq-gamesim: " << error << "\n";
    return 1;
  }
  // The port is known only after Listen, above all when 0 was asked for. endl flushes it, so a
  // program waiting on a pipe can read it before Run blocks.
  out << hostServer.Port() << std::endl;
  err << "nvq-gamesim: " << universe.sectorCount << " sectors on 127.0.0.1:" << hostServer.Port()
      << (server.telnet ? " (telnet)" : " (plain TCP)") << std::endl;
  if (!hostServer.Run(error)) {
    err << "nvq-gamesim: " << error << "\n";
    return 1;
  }
  return 0;
}

}  // namespace nvq
