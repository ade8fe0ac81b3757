/*
 * Registers "new", which builds an empty universe in memory and saves it under a lock, and "info",
 * which loads one and prints its figures without locking. Both leave at the first step that fails,
 * since CliContext has reported it by then.
 */
#include <array>

#include "cli/cli_commands.h"
#include "reports/general_info.h"
#include "universe/new_database.h"

namespace nvq {

CLI::Option* AddSectorsOption(CLI::App& command, int& sectors, const std::string& what) {
  // CLI11 checks the range, both ends included, while parsing, so a count such as 0 ends the
  // command before its callback runs.
  return command.add_option("--sectors", sectors, what)->check(CLI::Range(1, kMaxSectorCount));
}

CLI::Option* AddPortsOption(CLI::App& command, int& ports, const std::string& what) {
  return command.add_option("--ports", ports, what)->check(CLI::Range(1, kMaxPortCapacity));
}

void AddDatabaseCommands(CLI::App& app, CliContext& context) {
  struct NewArgs {
    std::string file;
    int sectors = 5000;
    int ports = 2000;
    bool force = false;
  };
  // Shared with the callback, which runs during parsing, after this function has returned; the
  // options write into the same object.
  auto newArgs = std::make_shared<NewArgs>();
  CLI::App* create = app.add_subcommand("new", "create an empty universe and save it");
  create->add_option("FILE", newArgs->file, "database file to write")->required();
  AddSectorsOption(*create, newArgs->sectors,
                   "number of sectors (a .dtb file: 1000, 2000, 3000, 4000 or 5000)");
  AddPortsOption(*create, newArgs->ports, "port capacity (a .dtb file: 1000 or 2000)");
  create->add_flag("--force", newArgs->force, "replace an existing FILE");
  create->callback([&context, newArgs] {
    if (!newArgs->force && context.fs.FileSize(newArgs->file)) {
      context.Fail(newArgs->file, "already exists; use --force to replace it");
      return;
    }
    auto store = context.CreateFor(newArgs->file, newArgs->sectors, newArgs->ports);
    if (!store) return;
    // Held to the end of the callback, so it covers the save; a size that cannot be held was
    // refused before any locking.
    const auto lock = context.LockForChange(newArgs->file);
    if (!lock) return;
    context.Save(newArgs->file, *store);
  });

  auto infoFile = std::make_shared<std::string>();
  CLI::App* info = app.add_subcommand("info", "print the general figures of a universe");
  info->add_option("FILE", *infoFile, "database file")->required();
  info->callback([&context, infoFile] {
    auto store = context.NewStore();
    if (!store) return;
    if (!context.Load(*infoFile, *store)) return;
    for (const std::string& line : GeneralInfoLines(*store)) context.out << line << "\n";
  });
}

}  // namespace nvq
