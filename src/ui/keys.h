#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace nvq::ui {

// A key as the toolkit sees it. Values 0x20..0xFF are typed characters in code page 437;
// named keys lie from 0x100 on; Alt and Ctrl are flags added to a lower-case letter or digit.
using Key = std::uint32_t;

inline constexpr Key kKeyEnter = 0x100;
inline constexpr Key kKeyEsc = 0x101;
inline constexpr Key kKeyTab = 0x102;
inline constexpr Key kKeyShiftTab = 0x103;
inline constexpr Key kKeyBackspace = 0x104;
inline constexpr Key kKeyDelete = 0x105;
inline constexpr Key kKeyInsert = 0x106;
inline constexpr Key kKeyHome = 0x107;
inline constexpr Key kKeyEnd = 0x108;
inline constexpr Key kKeyUp = 0x109;
inline constexpr Key kKeyDown = 0x10A;
inline constexpr Key kKeyLeft = 0x10B;
inline constexpr Key kKeyRight = 0x10C;
inline constexpr Key kKeyPageUp = 0x10D;
inline constexpr Key kKeyPageDown = 0x10E;
inline constexpr Key kKeyCtrlPageUp = 0x10F;
inline constexpr Key kKeyCtrlPageDown = 0x110;
inline constexpr Key kKeyF1 = 0x121;  // F1..F12 are kKeyF1 + 0 .. kKeyF1 + 11

inline constexpr Key kAltFlag = 0x10000;
inline constexpr Key kCtrlFlag = 0x20000;

constexpr Key FunctionKey(int n) {
  return kKeyF1 + static_cast<Key>(n - 1);
}
// Alt with a letter or digit; the letter is taken lower-case.
constexpr Key AltKey(char c) {
  return kAltFlag | static_cast<Key>((c >= 'A' && c <= 'Z') ? c - 'A' + 'a' : c);
}
constexpr Key CtrlKey(char c) {
  return kCtrlFlag | static_cast<Key>((c >= 'A' && c <= 'Z') ? c - 'A' + 'a' : c);
}
// Alt or Ctrl with a function key: Alt+F3, Ctrl+F5.
constexpr Key AltFunctionKey(int n) {
  return kAltFlag | FunctionKey(n);
}
constexpr Key CtrlFunctionKey(int n) {
  return kCtrlFlag | FunctionKey(n);
}
constexpr bool IsCharacterKey(Key key) {
  return key >= 0x20 && key <= 0xFF;
}

// The key of a hot letter ("~O~k" gives Alt+O); 0 when there is no letter.
Key AltKeyOfLetter(std::uint8_t letter);

// Names as tests and scripts write them: "Enter", "Esc", "Tab", "Shift+Tab", "Backspace",
// "Delete", "Insert", "Home", "End", "Up", "Down", "Left", "Right", "PageUp", "PageDown",
// "Ctrl+PageUp", "Ctrl+PageDown", "F1".."F12", "Alt+X", "Alt+Space", "Ctrl+Y", "Alt+F3",
// "Ctrl+F5", "Space", or one character.
std::optional<Key> KeyFromName(std::string_view name);
std::string KeyName(Key key);

}  // namespace nvq::ui
