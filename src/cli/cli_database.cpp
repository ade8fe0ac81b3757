/*
 * Creates an empty universe file and prints the general figures of an existing one. Each callback
 * works on a fresh store of its own; creating takes the lock and saves, while printing only loads.
 */
#include <array>

#include "cli/cli_commands.h"
#include "reports/general_info.h"
#include "universe/new_database.h"

namespace nvq {

void AddDatabaseCommands(CLI::App& app, CliContext& context) {
  struct NewArgs {
    std::string file;
    int sectors = 5000;
    int ports = 2000;
    bool force = false;
  };
  auto newArgs = std::make_shared<NewArgs>();
  CLI::App* create = app.add_subcommand("new", "create an empty universe and save it");
  create->add_option("FILE", newArgs->file, "database file to write")->required();
  create->add_option("--sectors", newArgs->sectors, "number of sectors")
      ->check(CLI::IsMember({1000, 2000, 3000, 4000, 5000}));
  create->add_option("--ports", newArgs->ports, "port capacity")
      ->check(CLI::IsMember({1000, 2000}));
  create->add_flag("--force", newArgs->force, "replace an existing FILE");
  create->callback([&context, newArgs] {
    // The test is whether a size is there, not what it is, so an existing file of zero bytes is
    // protected too.
    if (!newArgs->force && context.fs.FileSize(newArgs->file)) {
      context.Fail(newArgs->file, "already exists; use --force to replace it");
      return;
    }
    // A named variable, so that the lock lasts to the end of the callback and covers the save.
    const auto lock = context.LockForChange(newArgs->file);
    if (!lock) return;
    auto store = context.NewStore();
    // Thousands counted from zero: --sectors 3000 passes 2 and --ports 1000 passes 0.
    CreateNewDatabase(*store, newArgs->sectors / 1000 - 1, newArgs->ports / 1000 - 1);
    context.Save(newArgs->file, *store);
  });

  auto infoFile = std::make_shared<std::string>();
  CLI::App* info = app.add_subcommand("info", "print the general figures of a universe");
  info->add_option("FILE", *infoFile, "database file")->required();
  info->callback([&context, infoFile] {
    auto store = context.NewStore();
    if (!context.Load(*infoFile, *store)) return;
    for (const std::string& line : GeneralInfoLines(*store)) context.out << line << "\n";
  });
}

}  // namespace nvq
