/*
 * Searches the menu tree depth first, so the first match in menu order wins; key 0 means no
 * shortcut.
 */
#include "ui/menu.h"

namespace nvq::ui {

Command FindShortcut(const std::vector<MenuItem>& items, Key key) {
  if (key == 0) return 0;
  for (const MenuItem& item : items) {
    if (item.IsSubmenu()) {
      if (const Command found = FindShortcut(item.items, key)) return found;
    } else if (item.key == key && item.command != 0) {
      return item.command;
    }
  }
  return 0;
}

}  // namespace nvq::ui
