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

// --sectors and --ports of a new universe: any counts the store holds. Whether the database file
// can hold them is checked when the universe is created for it (CliContext::CreateFor).
CLI::Option* AddSectorsOption(CLI::App& command, int& sectors, const std::string& what);
CLI::Option* AddPortsOption(CLI::App& command, int& ports, const std::string& what);

}  // namespace nvq
