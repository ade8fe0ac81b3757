#pragma once

#include <string>
#include <vector>

#include "ui/menu.h"
#include "ui/view.h"

namespace nvq::ui {

// The row of pull-down menus on the top line. F10 opens the first menu, Alt and a menu's hot
// letter opens that menu (Alt+Space the menu whose hot character is no letter), a click opens
// the menu under the mouse; the item shortcuts work from anywhere while the application runs.
// A chosen item posts its command.
class MenuBar : public View {
 public:
  // Every entry of menus is a submenu: its text is the bar's, its items the pull-down's.
  MenuBar(const Rect& bounds, std::vector<MenuItem> menus);

  const std::vector<MenuItem>& Menus() const { return menus_; }
  // Column where menu index starts on the bar.
  int MenuColumn(int index) const;
  int MenuAt(int column) const;
  // Opens the menu and runs it until the user chooses or leaves; posts the chosen command.
  void Open(int index);
  // A text shown at the right end of the bar, where no menu is (the program's current file).
  void SetNote(std::string note);
  const std::string& Note() const { return note_; }

  void Draw(Canvas& canvas) override;
  void HandleEvent(Event& event) override;

 private:
  std::vector<MenuItem> menus_;
  std::string note_;
};

}  // namespace nvq::ui
