#include "cli/cli_app.h"

#include <CLI/CLI.hpp>

#include "cli/cli_commands.h"

namespace nvq {

int RunCli(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err,
           FileSystem& fs, Clock& clock) {
  CliContext context(out, err, fs, clock);
  CLI::App app("nvq-cli: the NVQ universe database from the command line", "nvq-cli");
  app.require_subcommand(1);
  AddDatabaseCommands(app, context);
  AddReportCommands(app, context);
  AddNavigationCommands(app, context);
  AddTradeCommands(app, context);
  AddMapCommands(app, context);
  AddCaptureCommands(app, context);

  std::vector<std::string> reversed(arguments.rbegin(), arguments.rend());
  try {
    app.parse(reversed);
  } catch (const CLI::CallForHelp&) {
    out << app.help();
    return 0;
  } catch (const CLI::ParseError& error) {
    err << "nvq-cli: " << error.what() << "\n";
    return 1;
  }
  return context.exitCode;
}

}  // namespace nvq
