#include "navigation/display_sector_dialog.h"

#include <memory>
#include <string>

#include "ui/button.h"
#include "ui/label.h"
#include "ui/view_bounds_rect.h"

namespace nvq {
namespace {
constexpr const char* kDisplaySectorHelp =
    "Display sector\n"
    "\n"
    "Type a sector number and press Enter (or Show) to see what is known\n"
    "of it: its area, its port with the class and the amounts, its warps\n"
    "(1234)  a warp to an unexplored sector\n"
    "Negative amounts: the port buys; positive amounts: it sells\n"
    "\n"
    "Tab  the next field, Esc  close\n";
}  // namespace

TDisplaySectorDialog::TDisplaySectorDialog(SectorStore& store)
    : ui::Dialog(ui::ToRect(kDisplaySectorDialogBounds), std::string(kDisplaySectorTitle)),
      store_(store) {
  help = kDisplaySectorHelp;
  Insert(std::make_unique<ui::Button>(ui::ToRect(kShowSectorButtonBounds),
                                      std::string(kShowSectorButtonText), cmShowSector,
                                      ui::Button::kDefault));
  Insert(std::make_unique<ui::Button>(ui::ToRect(kCloseButtonBounds), std::string(kCloseButtonText),
                                      ui::cmCancel));
  SectorInput_ = Insert(std::make_unique<ui::NumInputLine>(
      ui::ToRect(kSectorInputBounds), kSectorInputMaxLength, 1, store.SectorCount()));
  Insert(std::make_unique<ui::Label>(ui::ToRect(kSectorLabelBounds), std::string(kSectorLabelText),
                                     SectorInput_));
  SectorInput_->SetValue(SectorValue_);
}

void TDisplaySectorDialog::Draw(ui::Canvas& canvas) {
  ui::Dialog::Draw(canvas);
  const ui::Attr attr = GetPalette().staticText;
  for (const PlacedText& line : DisplaySectorLines(store_, SectorValue_)) {
    canvas.Text(line.column, line.line, line.text, attr);
  }
}

void TDisplaySectorDialog::HandleEvent(ui::Event& event) {
  ui::Dialog::HandleEvent(event);
  if (!event.IsCommand(cmShowSector)) return;
  event.Clear();
  ShowSector();
}

void TDisplaySectorDialog::ShowSector() {
  SectorValue_ = SectorInput_->Value();
  Invalidate();
  // Away and back: the focus ends where it was, and a field that gets it back has its text
  // selected, so that the next number typed replaces it.
  SelectNext(true);
  SelectNext(false);
  // A number outside the universe shows no lines; the field tells which numbers it takes.
  SectorInput_->Valid(cmShowSector);
}

}  // namespace nvq
