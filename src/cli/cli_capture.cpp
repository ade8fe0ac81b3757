/*
 * Adds the commands that evaluate captured files into a universe database, and one that edits the
 * options file. Parsing fills a command's argument struct, and its callback then works from that
 * struct. An evaluating command locks the database, loads or creates the universe, evaluates the
 * files one after another in memory and saves once at the end. The first file that fails ends the
 * command before that save.
 */
#include <memory>
#include <string>
#include <vector>

#include "capture/cim_evaluation.h"
#include "capture/log_evaluation.h"
#include "cli/cli_commands.h"
#include "settings/options.h"

namespace nvq {
namespace {

// The arguments of one evaluating command. The parser writes into these fields after the command
// has been set up, so the struct must outlive the parse. The option pointers belong to the CLI11
// command and are not to be deleted.
struct EvaluateArgs {
  std::string database;
  std::vector<std::string> files;
  int sectors = 5000;
  int ports = 2000;
  bool stripAnsi = false;
  // Whether --sectors or --ports was given: an existing database must then be of that size.
  CLI::Option* sectorsOption = nullptr;
  CLI::Option* portsOption = nullptr;
};

// The text in what serves both help lines: "captured CIM reports" gives "evaluate captured CIM
// reports into a universe and save it". Both option pointers in args are set here, and
// OpenOrCreateSized uses them without a null test.
CLI::App* AddEvaluateCommand(CLI::App& app, const std::string& name, const std::string& what,
                             EvaluateArgs& args) {
  CLI::App* command = app.add_subcommand(name, "evaluate " + what + " into a universe and save it");
  command->add_option("DB", args.database, "database file; created empty when it does not exist")
      ->required();
  command->add_option("FILE", args.files, what + ", evaluated in order")->required();
  args.sectorsOption = AddSectorsOption(*command, args.sectors, "sectors of a new database");
  args.portsOption = AddPortsOption(*command, args.ports, "port capacity of a new database");
  return command;
}

// The universe of the database file, or a new empty one when there is no such file.
std::unique_ptr<SectorStore> OpenOrCreateSized(CliContext& context, const EvaluateArgs& args) {
  // The counts tell a size that was typed from a default: "--sectors 5000" and no option at all
  // both leave 5000 in args.sectors, but only the first has a count above 0.
  return context.OpenOrCreateSized(args.database, args.sectors, args.ports,
                                   args.sectorsOption->count() > 0, args.portsOption->count() > 0);
}

// False, after reporting it, when the file could not be evaluated completely.
bool Evaluated(CliContext& context, const std::string& file, bool opened,
               const std::string& openError, bool readError) {
  if (!opened) {
    context.Fail(file, openError);
  } else if (readError) {
    context.Fail(file, "read error");
  }
  // A file read only part-way counts as failed although its first lines may already be in the
  // store, so the callers return without saving.
  return opened && !readError;
}

void EvaluateLogs(CliContext& context, const EvaluateArgs& args) {
  // Taken before the universe is loaded and held until the function returns, so that loading,
  // evaluating and saving form one change.
  const auto lock = context.LockForChange(args.database);
  if (!lock) return;
  auto store = OpenOrCreateSized(context, args);
  if (!store) return;
  SilentFeedback feedback;
  for (const std::string& file : args.files) {
    const LogEvaluationResult result =
        EvaluateLogFile(file, *store, context.fs, feedback, CaptureOptions{args.stripAnsi});
    if (!Evaluated(context, file, result.opened, result.openError, result.readError)) return;
    context.out << file << ": " << LogSummaryLine(result) << "\n";
    for (const CaptureMessage& message : LogEvaluationMessages(result)) {
      // The summary was printed above with the file name in front, so its message is passed over
      // and only the advice remains.
      if (message.line1.starts_with("Learned: ")) continue;
      context.out << message.line1 << "\n";
    }
  }
  // Reached only when all files were evaluated. If the third of three fails, the results of the
  // first two are not saved either, though their summaries were printed.
  context.Save(args.database, *store);
}

void EvaluateCims(CliContext& context, const EvaluateArgs& args) {
  const auto lock = context.LockForChange(args.database);
  if (!lock) return;
  auto store = OpenOrCreateSized(context, args);
  if (!store) return;
  SilentFeedback feedback;  // no progress is shown on the command line
  for (const std::string& file : args.files) {
    const CimEvaluationResult result = EvaluateCimFile(file, false, *store, context.fs, feedback);
    if (!Evaluated(context, file, result.opened, result.openError, result.readError)) return;
    for (const CaptureMessage& message : CimEvaluationMessages(result)) {
      context.out << message.line1 << "\n";
      if (!message.line2.empty()) context.out << message.line2 << "\n";
    }
    // The messages come first so that the user sees them before the failure. One file without a
    // report also drops what earlier files gave, since the save is never reached.
    if (!result.reportFound) {
      context.Fail(file, "no CIM report; nothing was saved");
      return;
    }
  }
  context.Save(args.database, *store);
}

// Makes the full-screen program open a database at start: sets "Database auto load" and the file
// name in the options file of a program directory, keeping its other settings.
void WriteAutoLoadOptions(CliContext& context, const std::string& directory,
                          const std::string& file) {
  // Tested before the options file is touched, so a name that is too long changes nothing. With
  // the limit of 12, "universe.dat" just fits and "universe1.dat" does not. The size is in bytes,
  // so a non-ASCII letter in UTF-8 takes more than one.
  if (file.size() > decltype(Options::AutoLoadFile)::kMaxLength) {
    context.Fail(file, "longer than 12 characters, too long for the options file");
    return;
  }
  std::string path = directory;
  // "games" and "games/" lead to the same path. An empty directory gets no slash, which would turn
  // the path into one from the root.
  if (!path.empty() && path.back() != '/') path += '/';
  path += kOptionsFileName;
  Options options;
  // Not changed here, but loaded and handed back because the save writes both sets of settings.
  ModemOptions modem;
  // A missing or short options file leaves the defaults, which are then saved.
  static_cast<void>(LoadOptionsFile(context.fs, path, options, modem));
  options.OptionFlags |= kOptDatabaseAutoLoad;
  options.AutoLoadFile.Set(file);
  const OptionsFileResult saved = SaveOptionsFile(context.fs, path, options, modem);
  if (!saved.ok()) {
    context.Fail(path, "cannot be saved: " + saved.reason);
  }
}

}  // namespace

void AddCaptureCommands(CLI::App& app, CliContext& context) {
  // The callback keeps a copy of the shared pointer, so the arguments live on after this function
  // returns, when parsing fills them. The context is captured by reference and must itself outlive
  // the parse.
  auto logArgs = std::make_shared<EvaluateArgs>();
  CLI::App* log = AddEvaluateCommand(app, "evaluate-log", "captured session logs", *logArgs);
  log->add_flag("--strip-ansi", logArgs->stripAnsi,
                "remove terminal colour and cursor codes before evaluating");
  log->callback([&context, logArgs] { EvaluateLogs(context, *logArgs); });

  auto cimArgs = std::make_shared<EvaluateArgs>();
  CLI::App* cim = AddEvaluateCommand(app, "evaluate-cim", "captured CIM reports", *cimArgs);
  cim->callback([&context, cimArgs] { EvaluateCims(context, *cimArgs); });

  struct AutoLoadArgs {
    std::string directory;
    std::string file;
  };
  auto autoLoad = std::make_shared<AutoLoadArgs>();
  CLI::App* options =
      app.add_subcommand("options-autoload", "make nvq open a database of its directory at start");
  options->add_option("DIR", autoLoad->directory, "the program directory (NVQ_HOME)")->required();
  options->add_option("FILE", autoLoad->file, "database file name in DIR, at most 12 characters")
      ->required();
  options->callback(
      [&context, autoLoad] { WriteAutoLoadOptions(context, autoLoad->directory, autoLoad->file); });
}

}  // namespace nvq
