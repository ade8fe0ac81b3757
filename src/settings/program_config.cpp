#include "settings/program_config.h"

#include <toml++/toml.h>

namespace nvq {
namespace {

std::string LineOf(const toml::node& node) {
  return std::to_string(node.source().begin.line);
}

template <typename T>
bool ReadKey(const toml::table& table, std::string_view section, std::string_view key, T& target,
             const std::string& sourceName, const char* typeName, std::string& message) {
  const toml::node* node = table.at_path(std::string(section) + "." + std::string(key)).node();
  if (node == nullptr) return true;
  if (auto value = node->value<T>(); value && node->is<T>()) {
    target = *value;
    return true;
  }
  message = sourceName + ":" + LineOf(*node) + ": " + std::string(section) + "." +
            std::string(key) + " must be " + typeName;
  return false;
}

}  // namespace

ProgramConfigResult ParseProgramConfig(std::string_view text, const std::string& sourceName) {
  ProgramConfigResult result;
  toml::table table;
  try {
    // The Debian build of toml++ reports parse errors as exceptions.
    table = toml::parse(text, sourceName);
  } catch (const toml::parse_error& error) {
    result.ok = false;
    result.message = sourceName + ":" + std::to_string(error.source().begin.line) + ": " +
                     std::string(error.description());
    return result;
  }
  result.ok = ReadKey(table, "print", "command", result.config.print.command, sourceName,
                      "a string", result.message) &&
              ReadKey(table, "capture", "strip_ansi", result.config.capture.stripAnsi, sourceName,
                      "true or false", result.message);
  for (std::size_t i = 0; result.ok && i < result.config.lines.com.size(); ++i) {
    result.ok = ReadKey(table, "lines", "com" + std::to_string(i + 1), result.config.lines.com[i],
                        sourceName, "a string", result.message);
  }
  if (result.ok) {
    result.ok = ReadKey(table, "online", "cim_sequence", result.config.online.cimSequence,
                        sourceName, "a string", result.message);
    if (const toml::node* node = table.at_path("online.cim_sequence").node()) {
      result.config.online.cimSequenceLine = static_cast<int>(node->source().begin.line);
    }
  }
  if (!result.ok) result.config = ProgramConfig{};
  return result;
}

ProgramConfigResult LoadProgramConfig(FileSystem& fs, const std::string& path) {
  std::string text;
  ProgramConfigResult result;
  switch (fs.ReadWhole(path, kMaxProgramConfigBytes, text)) {
    case ReadStatus::kOk:
      return ParseProgramConfig(text, path);
    case ReadStatus::kCannotOpen:
      return result;
    case ReadStatus::kReadError:
      result.message = path + ": read error";
      break;
    case ReadStatus::kTooLarge:
      result.message = path + ": larger than " + std::to_string(kMaxProgramConfigBytes) +
                       " bytes, which no settings file needs";
      break;
  }
  result.ok = false;
  return result;
}

}  // namespace nvq
