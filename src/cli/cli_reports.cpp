/*
 * Adds the dump command, whose subcommands load a database file and write the rows of one list
 * window as text. AddReportCommands registers the subcommands through AddDumpCommand, which gives
 * them the same callback: make a store, load the file, then hand the store and the output stream
 * to the print function passed in. The print functions walk the store by numbers starting at 1 and
 * cut their rows to the window's width with ShownText.
 */
#include <functional>
#include <memory>
#include <string>

#include "cli/cli_commands.h"
#include "reports/dump_rows.h"

namespace nvq {
namespace {

// A row as the window shows it: the columns its list view has room for, trailing blanks
// removed.
std::string ShownText(const ListRow& row, const DumpWindowLayout& layout) {
  std::string text = row.text.substr(0, static_cast<std::size_t>(layout.VisibleColumns()));
  // In a row of blanks only, the search gives npos, and npos + 1 wraps to 0, so the whole text is
  // erased.
  text.erase(text.find_last_not_of(' ') + 1);
  return text;
}

using PrintRows = std::function<void(SectorStore&, std::ostream&)>;

void AddDumpCommand(CLI::App& dump, CliContext& context, const std::string& name,
                    const std::string& description, PrintRows print) {
  // The parser fills this string after the function has returned, so the callback shares its
  // ownership; context is held by reference and must outlive the parse.
  auto file = std::make_shared<std::string>();
  CLI::App* command = dump.add_subcommand(name, description);
  command->add_option("FILE", *file, "database file")->required();
  command->callback([&context, file, print] {
    auto store = context.NewStore();
    if (!store) return;
    if (!context.Load(*file, *store)) return;
    print(*store, context.out);
  });
}

void PrintSectorRows(SectorStore& store, std::ostream& out) {
  for (long n = 1; n <= store.SectorCount(); ++n) {
    out << ShownText(SectorListRow(store, n), SectorListLayoutFor(store)) << "\n";
  }
}

void PrintPortRows(SectorStore& store, std::ostream& out) {
  for (long k = 1; k <= store.PortCount(); ++k) {
    out << ShownText(PortListRow(store, k), kPortListLayout) << "\n";
  }
}

void PrintAreaRows(SectorStore& store, std::ostream& out) {
  for (long a = 1; a <= store.AreaCount(); ++a) {
    for (const ListRow& row : AreaListEntryRows(store, a)) {
      out << ShownText(row, kAreaListLayout) << "\n";
    }
  }
}

}  // namespace

void AddReportCommands(CLI::App& app, CliContext& context) {
  CLI::App* dump = app.add_subcommand("dump", "print the rows of a list window");
  dump->require_subcommand(1);
  AddDumpCommand(*dump, context, "sectors", "every sector as the list of sectors shows it",
                 PrintSectorRows);
  AddDumpCommand(*dump, context, "ports", "every port as the list of known ports shows it",
                 PrintPortRows);
  AddDumpCommand(*dump, context, "areas", "every area as the list of known areas shows it",
                 PrintAreaRows);
}

}  // namespace nvq
