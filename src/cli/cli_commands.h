#pragma once

#include <CLI/CLI.hpp>

#include "cli/cli_context.h"

namespace nvq {

// Each group of subcommands registers itself on the application; the callbacks run the command
// and leave the exit code in the context.
void AddDatabaseCommands(CLI::App& app, CliContext& context);
void AddReportCommands(CLI::App& app, CliContext& context);
void AddNavigationCommands(CLI::App& app, CliContext& context);
void AddTradeCommands(CLI::App& app, CliContext& context);
void AddMapCommands(CLI::App& app, CliContext& context);
void AddCaptureCommands(CLI::App& app, CliContext& context);
void AddOnlineCommands(CLI::App& app, CliContext& context);
void AddProxyCommands(CLI::App& app, CliContext& context);
void AddExchangeCommands(CLI::App& app, CliContext& context);

}  // namespace nvq
