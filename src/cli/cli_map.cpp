/*
 * Lays out the regional map around one sector and gives it as a picture, a node table or both.
 * RunMap settles the picture type, loads the store, checks the centre and then fills one
 * RegionalMap, either while encoding the picture or by layout alone. The table is printed last, so
 * it does not appear when a requested picture failed.
 */
#include <optional>

#include "cli/cli_commands.h"
#include "map/map_area.h"
#include "map/map_layout.h"
#include "map/map_picture.h"

namespace nvq {
namespace {

struct MapArgs {
  std::string database;
  long center = 0;
  std::string out;
  bool nodes = false;
};

void WriteNodeTable(std::ostream& out, const RegionalMap& map) {
  for (const MapNode& node : map.MapNodes) {
    // The cast makes Class print as a number; a character-sized type would otherwise come out as a
    // character.
    out << node.Sector << ' ' << node.X << ' ' << node.Y << ' ' << static_cast<int>(node.Class)
        << '\n';
  }
}

void RunMap(CliContext& context, const MapArgs& args) {
  std::optional<PictureFormat> format;
  if (!args.out.empty()) {
    // Settled before the database is loaded, so a wrong file ending is reported at once.
    format = PictureFormatOfPath(args.out);
    if (!format) {
      context.Fail(args.out, "unknown picture type (use .png or .svg)");
      return;
    }
  }
  auto store = context.NewStore();
  if (!context.Load(args.database, *store)) return;
  // Checked while the number is still a long. Cut to 16 bits first, 65537 would become 1 and pass
  // as a valid sector.
  if (!store->ValidSector(args.center)) {
    context.Fail("map", "centre sector " + std::to_string(args.center) + " is not in 1.." +
                            std::to_string(store->SectorCount()));
    return;
  }
  // The layout is not passed a centre, only the store, so this must be set before either branch
  // below. The store is not saved here, so the database file keeps its own value.
  store->CenterSector = static_cast<std::uint16_t>(args.center);

  RegionalMap map;
  if (format) {
    std::string bytes;
    if (!EncodeMapPicture(*store, *format, map, bytes)) {
      context.Fail(args.out, "the picture could not be drawn");
      return;
    }
    std::string error;
    if (!context.fs.WriteWholeAtomic(args.out, bytes, error)) {
      context.Fail(args.out, "cannot be written: " + error);
      return;
    }
  } else {
    LayoutRegionalMap(*store, kMapAreaWidth, kMapAreaHeight, map);
  }
  if (args.nodes) WriteNodeTable(context.out, map);
}

}  // namespace

void AddMapCommands(CLI::App& app, CliContext& context) {
  auto args = std::make_shared<MapArgs>();
  CLI::App* map = app.add_subcommand("map", "draw the regional map around a sector");
  map->add_option("DB", args->database, "database file")->required();
  map->add_option("--center", args->center, "the sector in the middle of the map")->required();
  CLI::Option_group* output = map->add_option_group("output", "what to produce, one or both");
  output->add_option("--out", args->out, "picture of the map area to write (.png or .svg)");
  output->add_flag("--nodes", args->nodes, "print the laid-out nodes: sector X Y class");
  // With neither option the parse fails and the callback does not run.
  output->require_option(1, 2);
  map->callback([&context, args] { RunMap(context, *args); });
}

}  // namespace nvq
