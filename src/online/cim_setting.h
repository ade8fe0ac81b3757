#pragma once

#include <optional>
#include <string>

#include "settings/program_config.h"

namespace nvq {

// The bytes of the CIM sequence that nvq.toml's [online] cim_sequence sets, or the default
// sequence when it sets none. Null when the written form is malformed; message then says where
// and why, as the other nvq.toml messages do ("nvq.toml:7: online.cim_sequence ...").
std::optional<std::string> CimSequenceOf(const ProgramConfig& config, const std::string& sourceName,
                                         std::string& message);

}  // namespace nvq
