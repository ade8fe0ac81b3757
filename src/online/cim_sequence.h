#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace nvq {

// The bytes that switch the game's ship computer into its interrogation mode (CIM): six bytes
// from the upper half of the character set, then three lower-case letters. This is the default
// of `[online] cim_sequence` in nvq.toml and of nvq-gamesim's --cim-sequence, so the program and
// the simulated host agree out of the box: 0xC4 0xB3 0xDA 0xBF 0xC0 0xD9 "cim".
inline constexpr std::string_view kDefaultCimSequence =
    "\xC4\xB3\xDA\xBF\xC0\xD9"
    "cim";

// The written form of a CIM sequence: plain printable characters stand for themselves and
// "\xNN" (two hexadecimal digits) for any byte; "\\" is a backslash. Empty when the text is
// malformed (a lone backslash, a bad escape, a control character) or gives no bytes at all.
std::optional<std::string> ParseCimSequence(std::string_view text);
// The written form of bytes, as ParseCimSequence reads it back: bytes outside 0x21..0x7E as
// "\xNN".
std::string WriteCimSequence(std::string_view bytes);

}  // namespace nvq
