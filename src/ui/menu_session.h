#pragma once

#include <vector>

#include "ui/menu.h"
#include "ui/view.h"

namespace nvq::ui {

class MenuBar;

// An open menu: the highlighted bar entry and the stack of boxes dropped from it. It covers the
// whole screen while it runs modally, so that a click anywhere reaches it, and draws only the
// highlight and the boxes.
class MenuSession : public View {
 public:
  MenuSession(const Rect& bounds, MenuBar& bar, int menu);

  // The command chosen; 0 when the user left without choosing.
  Command Chosen() const { return chosen_; }

  void Draw(Canvas& canvas) override;
  void HandleEvent(Event& event) override;

 private:
  struct Box {
    const std::vector<MenuItem>* items;
    Rect bounds;  // frame included, in screen cells
    int current;
  };

  void OpenMenu(int menu);
  void OpenSubmenu();
  Rect BoxBounds(const std::vector<MenuItem>& items, Point topLeft) const;
  void Move(int step);
  void Activate();
  void Finish(Command command);
  int ItemAtRow(const Box& box, int y) const;
  bool HandleKey(Key key);
  void HandleMouse(Event& event);
  void DrawBox(Canvas& canvas, const Box& box) const;

  MenuBar& bar_;
  int menu_ = 0;
  std::vector<Box> boxes_;
  Command chosen_ = 0;
  bool pressed_ = false;
};

}  // namespace nvq::ui
