/*
 * Turns the text of a TOML settings file into a ProgramConfig, or into a failure with one message
 * that names the file and, for faulty content, the line. Loading reads the file with a size limit
 * and hands its text to the parser. The parsed tables are then checked key by key against one
 * table of known keys, whose entries also store the values. The whole file is walked even after a
 * problem, because the one to report is the earliest by line. A failed result carries only default
 * settings.
 */
#include "settings/program_config.h"

#include <toml++/toml.h>

#include <optional>

namespace nvq {
namespace {

template <typename T>
bool Read(const toml::node& node, T& target) {
  // value<T>() may convert between similar types, so is<T>() insists on the exact type. On false
  // the target keeps its value.
  if (auto value = node.value<T>(); value && node.is<T>()) {
    target = *value;
    return true;
  }
  return false;
}

// Every key nvq.toml may hold; anything else in the file is an error, so that a misspelt key is
// not ignored in silence. A section is known when one of its keys is.
struct KnownKey {
  std::string_view section;
  std::string_view key;
  const char* typeName;  // for "must be ..."
  // Returns false when the value does not suit the key. Lambdas without captures convert to this
  // plain pointer, so the table can be constexpr.
  bool (*read)(const toml::node& node, ProgramConfig& config);
};

constexpr KnownKey kKnownKeys[] = {
    {"print", "command", "a string",
     [](const toml::node& node, ProgramConfig& config) {
       return Read(node, config.print.command);
     }},
    {"capture", "strip_ansi", "true or false",
     [](const toml::node& node, ProgramConfig& config) {
       return Read(node, config.capture.stripAnsi);
     }},
    {"lines", "com1", "a string",
     [](const toml::node& node, ProgramConfig& config) { return Read(node, config.lines.com[0]); }},
    {"lines", "com2", "a string",
     [](const toml::node& node, ProgramConfig& config) { return Read(node, config.lines.com[1]); }},
    {"lines", "com3", "a string",
     [](const toml::node& node, ProgramConfig& config) { return Read(node, config.lines.com[2]); }},
    {"lines", "com4", "a string",
     [](const toml::node& node, ProgramConfig& config) { return Read(node, config.lines.com[3]); }},
    {"online", "cim_sequence", "a string",
     [](const toml::node& node, ProgramConfig& config) {
       // Set before the value is checked; if the check fails, ParseProgramConfig discards the
       // whole config.
       config.online.cimSequenceLine = static_cast<int>(node.source().begin.line);
       return Read(node, config.online.cimSequence);
     }},
    {"online", "pipeline", "a whole number from 1 to 256",
     [](const toml::node& node, ProgramConfig& config) {
       // Checked as 64 bits before narrowing, so that a huge number cannot wrap into the range.
       // The default 0 cannot be written out: it is refused just as 257 is.
       std::int64_t value = 0;
       if (!Read(node, value) || value < 1 || value > kMaxPipeline) return false;
       config.online.pipeline = static_cast<int>(value);
       return true;
     }},
    {"proxy", "listen", "a string",
     [](const toml::node& node, ProgramConfig& config) { return Read(node, config.proxy.listen); }},
};

const KnownKey* FindKey(std::string_view section, std::string_view key) {
  for (const KnownKey& known : kKnownKeys) {
    if (known.section == section && known.key == key) return &known;
  }
  return nullptr;
}

// Lets the caller tell an unknown section from an unknown key in a known one.
bool KnownSection(std::string_view section) {
  for (const KnownKey& known : kKnownKeys) {
    if (known.section == section) return true;
  }
  return false;
}

// The first problem of the file by line: an unknown section or key, or a value of the wrong
// type. Values of the known keys are stored into config as they are read.
struct Problem {
  std::uint32_t line = 0;
  std::string text;
};

void Note(std::optional<Problem>& first, const toml::node& node, std::string text) {
  const std::uint32_t line = node.source().begin.line;
  if (!first || line < first->line) first = Problem{line, std::move(text)};
}

std::optional<Problem> ReadTable(const toml::table& table, ProgramConfig& config) {
  std::optional<Problem> first;
  for (const auto& [name, node] : table) {
    const std::string_view section = name.str();
    // Null for a plain value outside any section, and for an array of tables as well.
    const toml::table* keys = node.as_table();
    if (keys == nullptr) {
      Note(first, node, "unknown key '" + std::string(section) + "' outside a section");
      continue;
    }
    if (!KnownSection(section)) {
      Note(first, node, "unknown section [" + std::string(section) + "]");
      continue;
    }
    // A known section without keys passes. A nested table is looked up by its name like any other
    // key.
    for (const auto& [keyName, value] : *keys) {
      const KnownKey* known = FindKey(section, keyName.str());
      if (known == nullptr) {
        Note(first, value,
             "unknown key '" + std::string(keyName.str()) + "' in [" + std::string(section) + "]");
      } else if (!known->read(value, config)) {
        Note(first, value,
             std::string(section) + "." + std::string(keyName.str()) + " must be " +
                 known->typeName);
      }
    }
  }
  return first;
}

}  // namespace

ProgramConfigResult ParseProgramConfig(std::string_view text, const std::string& sourceName) {
  ProgramConfigResult result;
  toml::table table;
  try {
    // The Debian build of toml++ reports parse errors as exceptions.
    table = toml::parse(text, sourceName);
  } catch (const toml::parse_error& error) {
    result.status = Outcome::kFailed;
    result.reason = sourceName + ":" + std::to_string(error.source().begin.line) + ": " +
                    std::string(error.description());
    return result;
  }
  if (const std::optional<Problem> problem = ReadTable(table, result.config)) {
    result.status = Outcome::kFailed;
    result.reason = sourceName + ":" + std::to_string(problem->line) + ": " + problem->text;
    // Good keys have already been stored by now; resetting keeps a faulty file from being applied
    // in part.
    result.config = ProgramConfig{};
  }
  return result;
}

ProgramConfigResult LoadProgramConfig(FileSystem& fs, const std::string& path) {
  std::string text;
  ProgramConfigResult result;
  switch (fs.ReadWhole(path, kMaxProgramConfigBytes, text)) {
    case ReadStatus::kOk:
      return ParseProgramConfig(text, path);
    case ReadStatus::kCannotOpen:
      // Not a failure: the result has the defaults and the same status as a file parsed without a
      // problem.
      return result;
    case ReadStatus::kReadError:
      result.reason = path + ": read error";
      break;
    case ReadStatus::kTooLarge:
      result.reason = path + ": larger than " + std::to_string(kMaxProgramConfigBytes) +
                      " bytes, which no settings file needs";
      break;
  }
  // Reached only by the cases that set a reason and break.
  result.status = Outcome::kFailed;
  return result;
}

}  // namespace nvq
