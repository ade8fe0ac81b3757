/*
 * Translates key values to names and back, and hot letters to Alt keys. KeyFromName tries the
 * table of fixed names, then the prefixes for function keys, Alt and Ctrl, and last a single
 * character. KeyName searches the same table before it takes the value apart into flags and a base
 * key. The table has to come first in KeyFromName because Ctrl+PageUp and Ctrl+PageDown are values
 * of their own, not a flag added to another key.
 */
#include "ui/keys.h"

#include <array>
#include <utility>

namespace nvq::ui {
namespace {
constexpr std::array<std::pair<std::string_view, Key>, 17> kNamedKeys = {{
    {"Enter", kKeyEnter},
    {"Esc", kKeyEsc},
    {"Tab", kKeyTab},
    {"Shift+Tab", kKeyShiftTab},
    {"Backspace", kKeyBackspace},
    {"Delete", kKeyDelete},
    {"Insert", kKeyInsert},
    {"Home", kKeyHome},
    {"End", kKeyEnd},
    {"Up", kKeyUp},
    {"Down", kKeyDown},
    {"Left", kKeyLeft},
    {"Right", kKeyRight},
    {"PageUp", kKeyPageUp},
    {"PageDown", kKeyPageDown},
    {"Ctrl+PageUp", kKeyCtrlPageUp},
    {"Ctrl+PageDown", kKeyCtrlPageDown},
}};

std::optional<Key> FunctionKeyNamed(std::string_view name) {
  // The first digit must be 1 to 9, which rules out "F0" and "F01".
  if (name.size() < 2 || name[0] != 'F' || name[1] < '1' || name[1] > '9') return std::nullopt;
  int n = 0;
  for (char c : name.substr(1)) {
    if (c < '0' || c > '9') return std::nullopt;
    // "F12" gives 1, then 12; "F13" is read in full and refused below.
    n = n * 10 + (c - '0');
  }
  if (n >= 1 && n <= 12) return FunctionKey(n);
  return std::nullopt;
}

std::optional<Key> ModifiedKey(std::string_view rest, Key flag) {
  if (rest == "Space") return flag | ' ';
  if (std::optional<Key> function = FunctionKeyNamed(rest)) return flag | *function;
  if (rest.size() != 1) return std::nullopt;
  char c = rest[0];
  // Modified letters are stored in lower case, so "Alt+X" and "Alt+x" give the same key.
  if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'))) return std::nullopt;
  return flag | static_cast<Key>(c);
}
}  // namespace

Key AltKeyOfLetter(std::uint8_t letter) {
  if (letter >= 'A' && letter <= 'Z') return AltKey(static_cast<char>(letter));
  if (letter >= 'a' && letter <= 'z') return AltKey(static_cast<char>(letter));
  if (letter >= '0' && letter <= '9') return AltKey(static_cast<char>(letter));
  // Any other character has no Alt key here, and 0 tells the caller so.
  return 0;
}

std::optional<Key> KeyFromName(std::string_view name) {
  for (const auto& [text, key] : kNamedKeys) {
    if (name == text) return key;
  }
  if (name == "Space") return Key{' '};
  if (name.starts_with("F")) return FunctionKeyNamed(name);
  if (name.starts_with("Alt+")) return ModifiedKey(name.substr(4), kAltFlag);
  if (name.starts_with("Ctrl+")) return ModifiedKey(name.substr(5), kCtrlFlag);
  if (name.size() == 1) return static_cast<Key>(static_cast<unsigned char>(name[0]));
  return std::nullopt;
}

std::string KeyName(Key key) {
  for (const auto& [text, named] : kNamedKeys) {
    if (key == named) return std::string(text);
  }
  if (key >= kKeyF1 && key < kKeyF1 + 12) return "F" + std::to_string(key - kKeyF1 + 1);
  // Alt+F3 is 0x10123; without its flags it is 0x123, which the recursive call names "F3".
  const Key unmodified = key & ~(kAltFlag | kCtrlFlag);
  if (unmodified >= kKeyF1 && unmodified < kKeyF1 + 12) {
    return std::string(key & kAltFlag ? "Alt+" : "Ctrl+") + KeyName(unmodified);
  }
  // Keeps the low byte only and shows letters in upper case, the reverse of what ModifiedKey does.
  const auto letter = [](Key k) {
    const char c = static_cast<char>(k & 0xFF);
    if (c == ' ') return std::string("Space");
    return std::string(1, (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c);
  };
  // Alt is tested first, so a key with both flags is named as an Alt key.
  if (key & kAltFlag) return "Alt+" + letter(key);
  if (key & kCtrlFlag) return "Ctrl+" + letter(key);
  if (IsCharacterKey(key)) return std::string(1, static_cast<char>(key));
  // A fallback for values without a name; KeyFromName does not read this form back.
  return "Key" + std::to_string(key);
}

}  // namespace nvq::ui
