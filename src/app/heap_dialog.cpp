/*
 * Shows the free memory in a small modal box. RunHeapBox builds the dialog, turns the byte count
 * into text and hands it over before the box runs, so the figure is a snapshot that stays fixed
 * while the box is open.
 */
#include "app/heap_dialog.h"

#include "ui/button.h"
#include "ui/static_text.h"
#include "universe/text_helpers.h"

namespace nvq {

THeapDialog::THeapDialog() : ui::Dialog(ui::Rect{22, 6, 58, 15}, "Heap") {
  Insert(std::make_unique<ui::StaticText>(ui::Rect{2, 2, 34, 3},
                                          "\x03"
                                          "Free memory"));
  // Starts empty; SetData fills it through the pointer kept here.
  figure_ = Insert(std::make_unique<ui::StaticText>(ui::Rect{2, 3, 34, 4}, ""));
  Insert(
      std::make_unique<ui::Button>(ui::Rect{13, 5, 23, 7}, "~O~k", ui::cmOK, ui::Button::kDefault));
}

void THeapDialog::SetData(std::string text) {
  data_ = std::move(text);
  figure_->SetText("\x03" + data_ + " bytes");
}

std::string FreeMemoryText(MemoryInfo& memory) {
  // Pads to width 10: 65536 becomes five blanks and five digits.
  return IntToText(static_cast<long>(memory.FreeBytes()), 10);
}

void RunHeapBox(ui::Application& app, MemoryInfo& memory) {
  THeapDialog dialog;
  if (!app.ValidView(dialog)) return;
  dialog.SetData(FreeMemoryText(memory));
  app.ExecView(dialog);
}

}  // namespace nvq
