#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace nvq {

// The keys that have the game's ship computer print its interrogation report (CIM). The game's
// current server enters the interrogation mode with "^" and answers single letters there: "I"
// the warp display (the sector lines), "R" the port report (the port lines) and "Q" leaves it
// with ": ENDINTERROG". This is the default of `[online] cim_sequence` in nvq.toml and of
// nvq-gamesim's --cim-sequence, so the program, the simulated host and the game agree out of
// the box; a host that wants other bytes is given them there.
inline constexpr std::string_view kDefaultCimSequence = "^IRQ";

// The written form of a CIM sequence: plain printable characters stand for themselves and
// "\xNN" (two hexadecimal digits) for any byte; "\\" is a backslash. Empty when the text is
// malformed (a lone backslash, a bad escape, a control character) or gives no bytes at all.
std::optional<std::string> ParseCimSequence(std::string_view text);
// The written form of bytes, as ParseCimSequence reads it back: bytes outside 0x21..0x7E as
// "\xNN".
std::string WriteCimSequence(std::string_view bytes);

}  // namespace nvq
