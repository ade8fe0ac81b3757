#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "ui/commands.h"
#include "ui/keys.h"

namespace nvq::ui {

// One entry of a menu: a command item, a submenu (items not empty) or a separator line (no
// text). text marks the hot letter with tildes ("~O~pen..."); keyText is what the menu shows at
// the right ("F3") and key the shortcut that chooses the item from anywhere.
struct MenuItem {
  std::string text;
  Command command = 0;
  Key key = 0;
  std::string keyText;
  std::uint16_t helpContext = 0;
  std::vector<MenuItem> items;

  bool IsSeparator() const { return text.empty(); }
  bool IsSubmenu() const { return !items.empty(); }
};

inline MenuItem CommandItem(std::string text, Command command, Key key = 0,
                            std::string keyText = "") {
  return MenuItem{std::move(text), command, key, std::move(keyText), 0, {}};
}
inline MenuItem SubmenuItem(std::string text, std::vector<MenuItem> items) {
  return MenuItem{std::move(text), 0, 0, "", 0, std::move(items)};
}
inline MenuItem SeparatorItem() {
  return MenuItem{};
}

// The command whose shortcut is key anywhere in the tree; 0 when there is none.
Command FindShortcut(const std::vector<MenuItem>& items, Key key);

}  // namespace nvq::ui
