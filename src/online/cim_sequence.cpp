/*
 * Translates the CIM sequence between raw bytes and its written form. The parser gives up on the
 * whole text at the first fault, and what the writer produces from one or more bytes parses back
 * to the same bytes.
 */
#include "online/cim_sequence.h"

#include <cstdint>

namespace nvq {
namespace {

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

std::optional<std::string> ParseCimSequence(std::string_view text) {
  std::string bytes;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto c = static_cast<std::uint8_t>(text[i]);
    if (c < 0x20 || c == 0x7F) return std::nullopt;
    if (text[i] != '\\') {
      bytes += text[i];
      continue;
    }
    if (i + 1 < text.size() && text[i + 1] == '\\') {
      bytes += '\\';
      ++i;
      continue;
    }
    // Three more characters must follow the backslash, so an escape that ends the text exactly
    // still passes: \xC4 gives 12 * 16 + 4 = 196.
    if (i + 3 >= text.size() || (text[i + 1] != 'x' && text[i + 1] != 'X')) return std::nullopt;
    const int high = HexValue(text[i + 2]);
    const int low = HexValue(text[i + 3]);
    if (high < 0 || low < 0) return std::nullopt;
    bytes += static_cast<char>(high * 16 + low);
    i += 3;
  }
  if (bytes.empty()) return std::nullopt;
  return bytes;
}

std::string WriteCimSequence(std::string_view bytes) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string text;
  for (const char ch : bytes) {
    const auto c = static_cast<std::uint8_t>(ch);
    if (c == '\\') {
      text += "\\\\";
    } else if (c > 0x20 && c < 0x7F) {
      // The blank is left out of this range and written as \x20, although the parser also takes it
      // plain.
      text += ch;
    } else {
      text += "\\x";
      text += kHex[c >> 4];
      text += kHex[c & 0x0F];
    }
  }
  return text;
}

}  // namespace nvq
