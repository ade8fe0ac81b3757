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
    result.status = Outcome::kFailed;
    result.reason = sourceName + ":" + std::to_string(error.source().begin.line) + ": " +
                    std::string(error.description());
    return result;
  }
  bool read = ReadKey(table, "print", "command", result.config.print.command, sourceName,
                      "a string", result.reason) &&
              ReadKey(table, "capture", "strip_ansi", result.config.capture.stripAnsi, sourceName,
                      "true or false", result.reason);
  for (std::size_t i = 0; read && i < result.config.lines.com.size(); ++i) {
    read = ReadKey(table, "lines", "com" + std::to_string(i + 1), result.config.lines.com[i],
                   sourceName, "a string", result.reason);
  }
  if (read) {
    read = ReadKey(table, "online", "cim_sequence", result.config.online.cimSequence, sourceName,
                   "a string", result.reason);
    if (const toml::node* node = table.at_path("online.cim_sequence").node()) {
      result.config.online.cimSequenceLine = static_cast<int>(node->source().begin.line);
    }
  }
  if (!read) {
    result.status = Outcome::kFailed;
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
      return result;
    case ReadStatus::kReadError:
      result.reason = path + ": read error";
      break;
    case ReadStatus::kTooLarge:
      result.reason = path + ": larger than " + std::to_string(kMaxProgramConfigBytes) +
                      " bytes, which no settings file needs";
      break;
  }
  result.status = Outcome::kFailed;
  return result;
}

}  // namespace nvq
