/*
 * Builds the port search dialog from the layout constants and lets a NextPortSelection rewrite its
 * commands. The constructor inserts the controls in a fixed order and keeps plain pointers to the
 * class boxes and the start field, whose objects are handed over to the dialog. When a command
 * event arrives, it goes to the selection together with the current value of the class boxes, and
 * the base dialog then acts on the command that comes back.
 */
#include "trade/next_port_dialog_view.h"

#include <memory>
#include <string>
#include <vector>

#include "trade/next_port_dialog.h"
#include "ui/button.h"
#include "ui/history_button.h"
#include "ui/label.h"
#include "ui/static_text.h"
#include "ui/view_bounds_rect.h"

namespace nvq {

using namespace next_port_dialog;

TNextPortDialog::TNextPortDialog(const SectorStore& store, NextPortSelection& selection)
    : ui::Dialog(ui::ToRect(kBounds), std::string(kTitle)), selection_(selection) {
  // These boxes come first because the label, the closing focus call and HandleEvent all need the
  // pointer that Insert returns.
  classBoxes_ = Insert(std::make_unique<ui::CheckBoxes>(
      ui::ToRect(kClassBoxes), std::vector<std::string>(kClassTexts.begin(), kClassTexts.end())));
  Insert(std::make_unique<ui::Label>(ui::ToRect(kTypeLabel), std::string(kTypeText), classBoxes_));
  InsertCommodityButtons();
  InsertStartField(store);
  Insert(std::make_unique<ui::Button>(ui::ToRect(kCancelButton), std::string(kCancelText),
                                      ui::cmCancel));
  Insert(std::make_unique<ui::Button>(ui::ToRect(kOkButton), std::string(kOkText), ui::cmOK,
                                      ui::Button::kDefault));
  InsertHeadingsAndFrame();
  SetCurrent(classBoxes_);
}

void TNextPortDialog::InsertCommodityButtons() {
  // Commands and places are matched by index alone and the loop runs to the size of
  // kNextPortButtons, so a button added there needs a place at the same index.
  for (std::size_t i = 0; i < kNextPortButtons.size(); ++i) {
    const ButtonPlace& place = kButtonPlaces[i];
    Insert(std::make_unique<ui::Button>(
        ui::ToRect(place.bounds), std::string(kNextPortButtons[i].text),
        kNextPortButtons[i].command,
        place.leftAligned ? ui::Button::kLeftJust : ui::Button::kNormal));
  }
}

void TNextPortDialog::InsertStartField(const SectorStore& store) {
  // The field goes in before its history button and label, since both are given startField_.
  startField_ = Insert(std::make_unique<ui::NumInputLine>(ui::ToRect(kStartField), kStartMaxLength,
                                                          kStartMin, NextPortStartMaximum(store)));
  startField_->SetValue(store.StartSector);
  Insert(
      std::make_unique<ui::HistoryButton>(ui::ToRect(kStartHistory), startField_, kStartHistoryId));
  Insert(
      std::make_unique<ui::Label>(ui::ToRect(kStartLabel), std::string(kStartText), startField_));
}

void TNextPortDialog::InsertHeadingsAndFrame() {
  const auto text = [this](const ViewBounds& bounds, std::string_view content) {
    Insert(std::make_unique<ui::StaticText>(ui::ToRect(bounds), std::string(content)));
  };
  text(kBuyHeading, kBuyHeadingText);
  text(kSellHeading, kSellHeadingText);
  text(kFrameTop, kFrameTopText);
  text(kFrameLeft, kFrameSideText);
  text(kFrameRight, kFrameSideText);
  text(kFrameBottom, kFrameBottomText);
}

void TNextPortDialog::HandleEvent(ui::Event& event) {
  // Before the standard handling, which closes the dialog on OK.
  if (event.kind == ui::EventKind::kCommand) {
    // The answer overwrites the command inside the event, so the base class never sees the
    // button's original one.
    event.command = selection_.HandleCommand(event.command, classBoxes_->Value());
  }
  ui::Dialog::HandleEvent(event);
}

}  // namespace nvq
