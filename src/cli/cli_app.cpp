/*
 * Builds the parser, lets the command groups add their subcommands around one shared context, and
 * parses the arguments, which runs the chosen command's callback. An unknown command or other
 * parse error returns 1, help and version return 0, and otherwise the result is the exit code left
 * in the context.
 */
#include "cli/cli_app.h"

#include <CLI/CLI.hpp>

#include "cli/cli_commands.h"
#include "settings/version.h"

namespace nvq {

int RunCli(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err,
           FileSystem& fs, Clock& clock) {
  CliContext context(out, err, fs, clock);
  CLI::App app("nvq-cli: the NVQ universe database from the command line", "nvq-cli");
  app.require_subcommand(1);
  app.set_version_flag("--version", std::string("nvq-cli ") + kNvqVersion);
  AddDatabaseCommands(app, context);
  AddReportCommands(app, context);
  AddNavigationCommands(app, context);
  AddTradeCommands(app, context);
  AddMapCommands(app, context);
  AddCaptureCommands(app, context);
  AddOnlineCommands(app, context);
  AddProxyCommands(app, context);
  AddExchangeCommands(app, context);

  const auto isCommand = [&app](const std::string& name) {
    for (const CLI::App* command : app.get_subcommands({})) {
      if (command->get_name() == name) return true;
    }
    return false;
  };
  // An empty list or a leading option is left to the parser.
  if (!arguments.empty() && !arguments.front().starts_with("-") && !isCommand(arguments.front())) {
    err << "nvq-cli: '" << arguments.front() << "' is not a command; see nvq-cli --help\n";
    return 1;
  }
  // This overload of parse takes its arguments from the back of the vector.
  std::vector<std::string> reversed(arguments.rbegin(), arguments.rend());
  try {
    app.parse(reversed);
  } catch (const CLI::CallForHelp&) {
    // Help and version requests are ParseErrors too in CLI11, so they are caught before the
    // general case.
    out << app.help();
    return 0;
  } catch (const CLI::CallForVersion&) {
    out << app.version() << "\n";
    return 0;
  } catch (const CLI::ParseError& error) {
    err << "nvq-cli: " << error.what() << "\n";
    return 1;
  }
  return context.exitCode;
}

}  // namespace nvq
