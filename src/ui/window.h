#pragma once

#include <string>

#include "ui/group.h"

namespace nvq::ui {

class ScrollBar;

// A framed group with a title and a close box, on the desktop. The user moves it by dragging
// its top line and, when it is resizable, resizes it by dragging its lower right corner.
// Children are placed relative to the frame's top-left corner, so the interior starts at (1, 1).
class Window : public Group {
 public:
  Window(const Rect& bounds, std::string title);

  const std::string& Title() const { return title_; }
  void SetTitle(std::string title);

  bool movable = true;
  bool closable = true;
  bool resizable = false;
  Point minimumSize{16, 6};
  // The number shown on the right of the top line (Alt+number brings the window to the front);
  // 0 for none. The desktop numbers its non-modal windows.
  int number = 0;
  // Ctrl+F5 starts moving the window with the arrow keys; Enter or Esc ends it.
  bool KeyboardMoving() const { return keyboardMove_; }

  void SetPalette(const Palette& palette) { palette_ = &palette; }
  const Palette& GetPalette() const override { return *palette_; }

  // Inserts a vertical scroll bar on the right frame, growing with the window; with
  // handleKeyboard it also takes the arrow and page keys the focused view leaves alone.
  ScrollBar* StandardScrollBar(bool handleKeyboard = true);

  // Ends a modal window with cmCancel; takes a non-modal one off the desktop and destroys it
  // once the current event has been handled (a borrowed one is only taken off).
  virtual void Close();

  void Draw(Canvas& canvas) override;
  void HandleEvent(Event& event) override;

 protected:
  void DrawFrame(Canvas& canvas);

 private:
  enum class Drag { kNone, kMove, kResize };
  void StartDrag(Drag drag, Point where);
  void ContinueDrag(Point where);
  // Moves the top-left corner to (x, y) in the owner, keeping some of the top line inside it.
  void MoveWithin(int x, int y);
  bool HandleKeyboardMove(Event& event);

  std::string title_;
  const Palette* palette_;
  Drag drag_ = Drag::kNone;
  bool keyboardMove_ = false;
  Point grab_;  // where the mouse took hold, relative to the top-left corner or the size
};

}  // namespace nvq::ui
