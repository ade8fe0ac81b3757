#include "app/about_box.h"

#include "ui/button.h"
#include "ui/static_text.h"

namespace nvq {

std::unique_ptr<ui::Dialog> NewAboutBox() {
  auto dialog = std::make_unique<ui::Dialog>(ui::Rect{18, 5, 62, 16}, "About");
  dialog->Insert(std::make_unique<ui::StaticText>(
      ui::Rect{2, 2, 42, 6},
      "\x03NVQ\n\x03Version 0.93\n\n\x03Maps the universe and plans your trades"));
  dialog->Insert(
      std::make_unique<ui::Button>(ui::Rect{17, 7, 27, 9}, "~O~k", ui::cmOK, ui::Button::kDefault));
  return dialog;
}

}  // namespace nvq
