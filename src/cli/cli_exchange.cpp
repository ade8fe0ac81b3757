/*
 * Exports, converts and merges databases as whole UniverseImage records, without a SectorStore or
 * its pages. ReadImage loads either kind of file and reports a failure; the result is then turned
 * into text or written back with WriteDatabaseImage. Convert and Merge lock the database they
 * write, while the one they only read is left unlocked. Every check that can refuse the work comes
 * before the write, so a refusal leaves the target's records as they were.
 */
#include <memory>
#include <string>

#include "cli/cli_commands.h"
#include "universe/database_file.h"
#include "universe/universe_export.h"
#include "universe/universe_merge.h"

namespace nvq {
namespace {

// The defaults give the whole universe as JSON on standard output; an empty out selects that
// stream.
struct ExportArgs {
  std::string database;
  std::string format = "json";
  std::string table = "sectors";
  std::string out;
};

// The roles differ by command: Convert reads first and writes second, while Merge changes first
// and reads second. Merge has no option that sets force.
struct TwoFiles {
  std::string first;
  std::string second;
  bool force = false;
};

// The records of a database of either kind; none, reported, when it cannot be read.
std::optional<UniverseImage> ReadImage(CliContext& context, const std::string& path) {
  DatabaseImageResult read = ReadDatabaseImage(context.fs, path);
  if (!read.ok()) {
    context.Fail(path, read.reason);
    return std::nullopt;
  }
  return std::move(read.image);
}

void Export(CliContext& context, const ExportArgs& args) {
  const std::optional<UniverseImage> image = ReadImage(context, args.database);
  if (!image) return;
  // The format is tested first, so --table has no effect with json. The parser admits only the
  // listed words, which lets the last branch stand for csv with sectors.
  const std::string text = args.format == "json"   ? ExportJson(*image)
                           : args.table == "ports" ? ExportPortsCsv(*image)
                                                   : ExportSectorsCsv(*image);
  if (args.out.empty()) {
    context.out << text;
    return;
  }
  std::string error;
  // File errors are reported under the output's name, whereas a failed read names the database.
  if (!context.fs.WriteWholeAtomic(args.out, text, error)) context.Fail(args.out, error);
}

void Convert(CliContext& context, const TwoFiles& args) {
  if (!args.force && context.fs.FileSize(args.second)) {
    context.Fail(args.second, "already exists; use --force to replace it");
    return;
  }
  const std::optional<UniverseImage> image = ReadImage(context, args.first);
  if (!image) return;
  const UniverseHeader& header = image->header;
  // The size comes from the source's header, not from options, so it can be judged only after
  // reading. A source of 1500 sectors, for example, is refused for a .dtb, before the target is
  // locked or written.
  if (KindOfDatabase(args.second) == DatabaseKind::kDtb &&
      !FitsDtb(header.SectorCount, header.MaxPorts)) {
    context.Fail(args.second, WhyNotDtb(header.SectorCount, header.MaxPorts));
    return;
  }
  const auto lock = context.LockForChange(args.second);
  if (!lock) return;
  const DatabaseResult written = WriteDatabaseImage(context.fs, args.second, *image);
  if (!written.ok()) context.Fail(args.second, "cannot be saved: " + written.reason);
}

void Merge(CliContext& context, const TwoFiles& args) {
  // Taken before INTO is read and held through the write: a change another program made between
  // the two would otherwise be overwritten by the older records.
  const auto lock = context.LockForChange(args.first);
  if (!lock) return;
  std::optional<UniverseImage> into = ReadImage(context, args.first);
  if (!into) return;
  const std::optional<UniverseImage> from = ReadImage(context, args.second);
  if (!from) return;
  // Works on the image in memory alone. A refusal returns before the write, so INTO keeps its
  // contents, and the error names FROM as the file that could not be taken in.
  const BasicResult merged = MergeUniverse(*into, *from);
  if (!merged.ok()) {
    context.Fail(args.second, "cannot be merged: " + merged.reason);
    return;
  }
  const DatabaseResult written = WriteDatabaseImage(context.fs, args.first, *into);
  if (!written.ok()) context.Fail(args.first, "cannot be saved: " + written.reason);
}

}  // namespace

void AddExchangeCommands(CLI::App& app, CliContext& context) {
  // Each callback holds its own shared pointer, which keeps the arguments alive until parsing
  // fills them and the command runs.
  auto exportArgs = std::make_shared<ExportArgs>();
  CLI::App* exporting =
      app.add_subcommand("export", "write a universe as JSON, or its sectors or ports as CSV");
  exporting->add_option("DB", exportArgs->database, "database file (.dtb or .nvqdb)")->required();
  exporting->add_option("--format", exportArgs->format, "json (default) or csv")
      ->check(CLI::IsMember({"json", "csv"}));
  exporting->add_option("--table", exportArgs->table, "with csv: sectors (default) or ports")
      ->check(CLI::IsMember({"sectors", "ports"}));
  exporting->add_option("--out", exportArgs->out, "file to write instead of standard output");
  exporting->callback([&context, exportArgs] { Export(context, *exportArgs); });

  auto convertArgs = std::make_shared<TwoFiles>();
  CLI::App* convert =
      app.add_subcommand("convert", "copy a universe into a database of the other kind");
  convert->add_option("FROM", convertArgs->first, "database to read")->required();
  convert->add_option("TO", convertArgs->second, "database to write; its name gives the kind")
      ->required();
  convert->add_flag("--force", convertArgs->force, "replace an existing TO");
  convert->callback([&context, convertArgs] { Convert(context, *convertArgs); });

  auto mergeArgs = std::make_shared<TwoFiles>();
  CLI::App* merge = app.add_subcommand(
      "merge", "take a teammate's universe into a database, all of it or nothing");
  merge->add_option("INTO", mergeArgs->first, "database to add to")->required();
  merge->add_option("FROM", mergeArgs->second, "database to take in")->required();
  merge->callback([&context, mergeArgs] { Merge(context, *mergeArgs); });
}

}  // namespace nvq
