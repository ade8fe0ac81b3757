/*
 * Turns the configured CIM text into bytes; an empty setting selects the default before any
 * parsing, so null can only come from text that was given and is malformed.
 */
#include "online/cim_setting.h"

#include "online/cim_sequence.h"

namespace nvq {

std::optional<std::string> CimSequenceOf(const ProgramConfig& config, const std::string& sourceName,
                                         std::string& message) {
  if (config.online.cimSequence.empty()) return std::string(kDefaultCimSequence);
  std::optional<std::string> bytes = ParseCimSequence(config.online.cimSequence);
  // message is written only here and otherwise keeps what the caller had in it.
  if (!bytes) {
    message = sourceName + ":" + std::to_string(config.online.cimSequenceLine) +
              ": online.cim_sequence must be printable characters and \\xNN escapes (two hex "
              "digits), \\\\ for a backslash";
  }
  return bytes;
}

}  // namespace nvq
