/*
 * Answers two questions from a database without changing it: what is known of one sector, and
 * which tunnels there are. Each callback loads the file into a fresh store, without a lock and
 * without a save, and stops after a reported failure. A limit that depends on the database is
 * checked after the load, a fixed one before it.
 */
#include <memory>
#include <string>

#include "cli/cli_commands.h"
#include "navigation/display_sector.h"
#include "navigation/tunnel_search.h"

namespace nvq {
namespace {

// Both bounds are inclusive. The help text and the error message spell out 1..20, so they have to
// change together with these.
constexpr int kLeastTunnelDepth = 1;
constexpr int kGreatestTunnelDepth = 20;

void AddDisplayCommand(CLI::App& app, CliContext& context) {
  struct DisplayArgs {
    std::string file;
    long sector = 0;
  };
  auto args = std::make_shared<DisplayArgs>();
  CLI::App* display = app.add_subcommand("display", "print what is known of one sector");
  display->add_option("FILE", args->file, "database file")->required();
  display->add_option("N", args->sector, "sector number")->required();
  display->callback([&context, args] {
    auto store = context.NewStore();
    if (!context.Load(args->file, *store)) return;
    // The upper limit is the loaded universe's own sector count, so the option itself cannot check
    // it.
    if (!store->ValidSector(args->sector)) {
      context.Fail("display", "sector " + std::to_string(args->sector) + " is outside 1.." +
                                  std::to_string(store->SectorCount()));
      return;
    }
    // Only the text of each entry is printed, one per line in the order given.
    for (const PlacedText& line : DisplaySectorLines(*store, args->sector)) {
      context.out << line.text << "\n";
    }
  });
}

void AddTunnelsCommand(CLI::App& app, CliContext& context) {
  struct TunnelArgs {
    std::string file;
    TunnelSearchOptions options;
  };
  auto args = std::make_shared<TunnelArgs>();
  CLI::App* tunnels = app.add_subcommand("tunnels", "print the known tunnels");
  tunnels->add_option("FILE", args->file, "database file")->required();
  tunnels->add_flag("--known-only", args->options.knownTunnelsOnly,
                    "leave out tunnels whose dead end is unexplored");
  // Bound straight to the search options, which keep their initial value when the option is left
  // out. The default named in the help text must therefore agree with TunnelSearchOptions.
  tunnels->add_option("--min-depth", args->options.MinTunnelDepth,
                      "least number of sectors of a listed tunnel (1..20, default 3)");
  tunnels->callback([&context, args] {
    const int depth = args->options.MinTunnelDepth;
    // 1 and 20 pass, 0 and 21 are refused, before any file is read.
    if (depth < kLeastTunnelDepth || depth > kGreatestTunnelDepth) {
      context.Fail("tunnels",
                   "minimum tunnel depth " + std::to_string(depth) + " is outside 1..20");
      return;
    }
    auto store = context.NewStore();
    if (!context.Load(args->file, *store)) return;
    TunnelTable table;
    SilentFeedback feedback;
    SearchTunnels(*store, table, args->options, feedback);
    // Tunnels are numbered from 1, so the count itself is the last valid number. An empty table
    // prints nothing and is not an error.
    for (int k = 1; k <= table.TunnelCount(); ++k) context.out << table.LineText(k) << "\n";
  });
}

}  // namespace

void AddNavigationCommands(CLI::App& app, CliContext& context) {
  AddDisplayCommand(app, context);
  AddTunnelsCommand(app, context);
}

}  // namespace nvq
