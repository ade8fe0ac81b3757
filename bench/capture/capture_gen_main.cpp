// nvq-capture-gen: writes a generated session capture or CIM report, for benchmarks and demos.
#include <CLI/CLI.hpp>
#include <cstdio>
#include <iostream>
#include <memory>

#include "support/session_generator.h"

namespace {

// Closes the file if main is left early. A deleter can't report a failed close, so the normal path
// closes the file itself.
struct FileCloser {
  void operator()(std::FILE* file) const { std::fclose(file); }
};

}  // namespace

int main(int argc, char** argv) {
  CLI::App app("nvq-capture-gen: seeded game sessions and CIM reports", "nvq-capture-gen");
  std::string kind;
  std::string path;
  std::uint64_t seed = 1;
  int sectors = 5000;
  std::uint64_t bytes = 0;
  int visits = 0;
  double known = 1.0;
  bool colour = false;
  bool crlf = false;
  bool oneReport = false;
  // The check admits just these two words, so the else branch further down can only mean cim.
  app.add_option("KIND", kind, "log or cim")->required()->check(CLI::IsMember({"log", "cim"}));
  app.add_option("OUT", path, "file to write")->required();
  app.add_option("--seed", seed, "seed of the universe and the session");
  app.add_option("--sectors", sectors, "sectors of the universe")
      ->check(CLI::IsMember({1000, 2000, 3000, 4000, 5000}));
  app.add_option("--bytes", bytes, "about this many bytes (cim: of reports one after the other)");
  app.add_option("--visits", visits, "log: this many sector displays");
  app.add_option("--known", known, "cim: share of the sectors listed")->check(CLI::Range(0.0, 1.0));
  app.add_flag("--colour", colour, "log: colour codes and spinners as a raw capture has them");
  app.add_flag("--crlf", crlf, "CR LF line ends");
  app.add_flag("--one-report", oneReport, "cim: one report whose lists repeat up to --bytes");
  // Returns from main on a bad argument or a help request, before the output file is opened and an
  // existing one truncated.
  CLI11_PARSE(app, argc, argv);

  // Binary mode keeps the generated line ends as they are.
  std::unique_ptr<std::FILE, FileCloser> file(std::fopen(path.c_str(), "wb"));
  if (!file) {
    std::cerr << "nvq-capture-gen: " << path << ": cannot be created\n";
    return 1;
  }
  bool ok = true;
  const nvq::bench::ByteSink sink = [&](std::string_view piece) {
    // After one short write ok stays false and later pieces are skipped, though the generator
    // still runs to its end.
    ok = ok && std::fwrite(piece.data(), 1, piece.size(), file.get()) == piece.size();
  };
  const nvq::bench::GeneratedUniverse universe = nvq::bench::GenerateUniverse(seed, sectors);
  if (kind == "log") {
    // The default applies when neither limit is given; with --bytes 5000 alone, visits stays 0.
    if (bytes == 0 && visits == 0) visits = 100;
    nvq::bench::WriteSession(universe, {seed, bytes, visits, colour, crlf}, sink);
  } else {
    nvq::bench::WriteCimReport(universe, {seed, known, bytes, oneReport, crlf}, sink);
  }
  // Buffered data may fail to reach the disk only at the close, so its result counts too.
  // release() prevents a second close, and testing fclose first closes the file even when ok is
  // false.
  if (std::fclose(file.release()) != 0 || !ok) {
    std::cerr << "nvq-capture-gen: " << path << ": write error\n";
    return 1;
  }
  return 0;
}
