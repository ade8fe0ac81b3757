/*
 * Adds the pairs and next-port commands, which run the paired ports search and the nearest port
 * search on a database file. Both follow one path: the parser fills a shared argument struct and
 * checks the option values, then the callback makes a store, loads the file, checks the start
 * sector against it and turns the arguments into a search request. Port classes travel as a bit
 * mask, which comes either from a typed list or from the table behind the dialog's buttons.
 */
#include <algorithm>
#include <cctype>
#include <memory>
#include <optional>
#include <string>

#include "cli/cli_commands.h"
#include "trade/next_port.h"
#include "trade/pair_lines.h"
#include "trade/paired_ports_search.h"
#include "universe/text_helpers.h"

namespace nvq {
namespace {

std::string WithoutTrailingBlanks(std::string line) {
  line.erase(line.find_last_not_of(' ') + 1);
  return line;
}

std::string Upper(std::string text) {
  // toupper is undefined for negative values, which a plain char above 0x7F can have, hence the
  // unsigned char.
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  return text;
}

// The classes of a list such as "BBS,SSB"; nothing when a name is not a class.
std::optional<ClassMask> ParseClassList(const std::string& list, std::string& unknown) {
  ClassMask mask = 0;
  std::size_t pos = 0;
  // Running up to and including list.size() gives the piece behind a last comma its own turn, as
  // an empty name. In "BBS,SSB" the pieces end at 3 and 7, so pos goes 0, 4, 8 and the loop stops.
  while (pos <= list.size()) {
    std::size_t end = list.find(',', pos);
    if (end == std::string::npos) end = list.size();
    std::string name = list.substr(pos, end - pos);
    name.erase(0, name.find_first_not_of(' '));
    name = Upper(WithoutTrailingBlanks(name));
    int found = 0;
    for (int c = 1; c <= 8; ++c) {
      if (PortClassText(c) == name) found = c;
    }
    if (found == 0) {
      unknown = name;
      return std::nullopt;
    }
    // Class c owns bit c - 1, so classes 1 and 3 give 1 | 4 = 5; a class named twice sets the same
    // bit again.
    mask = static_cast<ClassMask>(mask | (1u << (found - 1)));
    pos = end + 1;
  }
  return mask;
}

CLI::Validator ClassListValidator() {
  return CLI::Validator(
      [](std::string& list) -> std::string {
        std::string unknown;
        // An empty string tells the parser that the value is valid; other text becomes the error
        // message.
        if (ParseClassList(list, unknown)) return {};
        std::string classes;
        for (const std::string_view text : kPortClassTexts) {
          classes += (classes.empty() ? "" : ", ") + std::string(text);
        }
        return "\"" + unknown + "\" is not a port class (" + classes + ")";
      },
      "CLASS,...");
}

// Takes every other name as equipment, so it relies on the options' IsMember check having limited
// the names to the three products.
int ProductNumber(const std::string& name) {
  const std::string upper = Upper(name);
  if (upper == "FUEL") return kFuelOre;
  if (upper == "ORGANICS") return kOrganics;
  return kEquipment;
}

// Needs a loaded store, because the upper bound is its sector count; a store without sectors
// refuses every start. On false the failure has already gone to context.Fail, and the caller just
// returns.
bool CheckStartSector(CliContext& context, const std::string& command, const SectorStore& store,
                      int start) {
  if (start >= 1 && start <= store.SectorCount()) return true;
  context.Fail(command, "start sector " + std::to_string(start) + " is not in 1.." +
                            std::to_string(store.SectorCount()));
  return false;
}

void AddPairsCommand(CLI::App& app, CliContext& context) {
  struct PairsArgs {
    std::string file;
    int pairing = 0;
    int least = 500;
    bool noFilter = false;
    bool noSort = false;
    int start = 1;
    bool print = false;
  };
  auto args = std::make_shared<PairsArgs>();
  CLI::App* pairs = app.add_subcommand("pairs", "list the paired ports of one pairing");
  pairs->add_option("FILE", args->file, "database file")->required();
  pairs
      ->add_option("--pairing", args->pairing,
                   "0 Organics <-> Equipment, 1 Fuel Ore <-> Equipment, 2 Fuel Ore <-> Organics")
      ->required()
      ->check(CLI::IsMember({0, 1, 2}));
  pairs->add_option("--least", args->least, "least amount of both products at both ports")
      ->check(CLI::Range(0, 2000));
  pairs->add_flag("--no-filter", args->noFilter, "do not use the least-amount filter");
  pairs->add_flag("--no-sort", args->noSort, "keep the order found, without distances");
  pairs->add_option("--start", args->start, "start sector of the distances");
  pairs->add_flag("--print", args->print, "write what the printer would get");
  pairs->callback([&context, args] {
    auto store = context.NewStore();
    if (!store) return;
    if (!context.Load(args->file, *store)) return;
    if (!CheckStartSector(context, "pairs", *store, args->start)) return;
    PairedPortsRequest request;
    request.pairing = args->pairing;
    // The option's range check, 0 to 2000, keeps this cast from losing anything.
    request.leastAmount = static_cast<std::uint16_t>(args->least);
    request.startSector = static_cast<std::uint16_t>(args->start);
    // The flags switch off what the option bits switch on: with neither flag both bits are set,
    // with both flags the value is 0.
    request.options =
        static_cast<std::uint16_t>((args->noFilter ? 0 : kPairOptUseLeastAmountFilter) |
                                   (args->noSort ? 0 : kPairOptSortByDistance));
    SilentFeedback feedback;
    const PairedPortsResult result = RunPairedPorts(*store, request, feedback);
    if (args->print) {
      context.out << PairsPrintout(*store, result.pairs.size(), result.pairing);
      return;
    }
    for (std::size_t k = 1; k <= result.pairs.size(); ++k) {
      context.out << WithoutTrailingBlanks(store->ReadTextLine(static_cast<long>(k))) << "\n";
    }
  });
}

void AddNextPortCommand(CLI::App& app, CliContext& context) {
  struct NextPortArgs {
    std::string file;
    int start = 1;
    std::string classes;
    std::string buy;
    std::string sell;
  };
  auto args = std::make_shared<NextPortArgs>();
  CLI::App* next = app.add_subcommand("next-port", "find the nearest port of chosen classes");
  next->add_option("FILE", args->file, "database file")->required();
  next->add_option("--start", args->start, "sector to start from")->required();
  CLI::Option_group* choice = next->add_option_group("classes", "the kinds of port wanted");
  const auto products = CLI::IsMember({"fuel", "organics", "equipment"}, CLI::ignore_case);
  choice->add_option("--classes", args->classes, "port classes, such as BBS,SSB")
      ->check(ClassListValidator());
  choice->add_option("--buy", args->buy, "ports that buy fuel, organics or equipment")
      ->check(products);
  choice->add_option("--sell", args->sell, "ports that sell fuel, organics or equipment")
      ->check(products);
  // Exactly one of the three options must be given, so in the callback an empty classes and an
  // empty buy mean that sell is set.
  choice->require_option(1);
  next->callback([&context, args] {
    auto store = context.NewStore();
    if (!store) return;
    if (!context.Load(args->file, *store)) return;
    if (!CheckStartSector(context, "next-port", *store, args->start)) return;
    ClassMask mask = 0;
    if (!args->classes.empty()) {
      std::string unknown;
      // The validator has already accepted this text, so the fallback 0 is not expected here.
      mask = ParseClassList(args->classes, unknown).value_or(0);
    } else {
      // The same classes as the dialog's commodity buttons: "Buy" first, then "Sell".
      const bool buy = !args->buy.empty();
      const int product = ProductNumber(buy ? args->buy : args->sell);
      // The buy entries stand at 0 to 2 and the sell entries after them: product number 2 gives 0
      // + 2 - 1 = 1 for buy and 3 + 2 - 1 = 4 for sell.
      mask = kNextPortButtons[static_cast<std::size_t>((buy ? 0 : 3) + product - 1)].mask;
    }
    for (const std::string& line : NextPortMessage(*store, args->start, mask))
      context.out << WithoutTrailingBlanks(line) << "\n";
  });
}

}  // namespace

void AddTradeCommands(CLI::App& app, CliContext& context) {
  AddPairsCommand(app, context);
  AddNextPortCommand(app, context);
}

}  // namespace nvq
