#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace nvq::ui {

// Every text of the toolkit is a string of code page 437 bytes: "\xF0" is the menu's triple bar,
// "\xE1" the sharp s, 0xC4 and 0xB3 the single box lines. Only the terminal converts.

char32_t Cp437ToUnicode(std::uint8_t ch);
// A plain-ASCII stand-in for terminals without UTF-8: box lines become + - |, shades #.
char Cp437ToAscii(std::uint8_t ch);
// The code page 437 byte of a typed character; nullopt when the code page has none.
std::optional<std::uint8_t> UnicodeToCp437(char32_t ch);

std::string Cp437ToUtf8(std::string_view text);
// Appends the UTF-8 bytes of one Unicode character.
void AppendUtf8(std::string& out, char32_t cp);
// Characters without a code page 437 byte become '?'.
std::string Utf8ToCp437(std::string_view text);

}  // namespace nvq::ui
