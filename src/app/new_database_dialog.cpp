/*
 * Lets the user pick a size for a new universe and then blanks the store to it. Two groups of
 * radio buttons offer round sizes, and a number field for each quantity overrides its group when
 * it is above zero. The controls are owned by the dialog, and the pointers kept here are read
 * after it has run to work out the two counts. The store is first touched after OK, through
 * CreateNewUniverse.
 */
#include "app/new_database_dialog.h"

#include "ui/button.h"
#include "ui/dialog.h"
#include "ui/label.h"
#include "ui/message_box.h"
#include "ui/num_input_line.h"
#include "ui/radio_buttons.h"
#include "ui/static_text.h"
#include "universe/new_database.h"

namespace nvq {

bool RunNewDatabaseDialog(ui::Application& app, SectorStore& store) {
  using ui::Rect;
  ui::Dialog dialog(Rect{9, 2, 65, 17}, "Create New Database");
  // The order of these texts carries meaning: the chosen index is turned into a size as (index +
  // 1) * 1000, so a new entry has to continue the steps of 1000 or that formula must change too.
  auto* sectors = dialog.Insert(std::make_unique<ui::RadioButtons>(
      Rect{42, 5, 53, 10}, std::vector<std::string>{"1000", "2000", "3000", "4000", "5000"}));
  dialog.Insert(std::make_unique<ui::Label>(Rect{3, 5, 40, 6},
                                            "Total number of sectors in the game:", sectors));
  auto* ports = dialog.Insert(std::make_unique<ui::RadioButtons>(
      Rect{29, 7, 39, 9}, std::vector<std::string>{"1000", "2000"}));
  dialog.Insert(std::make_unique<ui::Label>(Rect{3, 7, 28, 8}, "Maximum number of ports:", ports));
  // Ok is the default button, so that Enter does what the dialog's help says.
  dialog.Insert(
      std::make_unique<ui::Button>(Rect{3, 9, 13, 11}, "~O~k", ui::cmOK, ui::Button::kDefault));
  dialog.Insert(std::make_unique<ui::Button>(Rect{15, 9, 25, 11}, "Cancel", ui::cmCancel));
  dialog.Insert(std::make_unique<ui::StaticText>(Rect{4, 2, 48, 3},
                                                 "Warning! This will clear all data in memory."));
  // Any other size, for the games that build larger universes: a number here wins over the
  // buttons above it.
  auto* otherSectors = dialog.Insert(
      std::make_unique<ui::NumInputLine>(Rect{42, 11, 50, 12}, 5, 0, kMaxSectorCount));
  // Zero means "use the buttons", so a dialog left untouched takes its size from them.
  otherSectors->SetValue(0);
  dialog.Insert(std::make_unique<ui::Label>(Rect{3, 11, 41, 12},
                                            "Or any number of sectors, 0 for none:", otherSectors));
  auto* otherPorts = dialog.Insert(
      std::make_unique<ui::NumInputLine>(Rect{42, 12, 50, 13}, 5, 0, kMaxPortCapacity));
  otherPorts->SetValue(0);
  dialog.Insert(std::make_unique<ui::Label>(Rect{3, 12, 41, 13},
                                            "Or any number of ports, 0 for none:", otherPorts));
  dialog.SelectNext(false);
  // Leaving by anything but OK returns before the store is touched.
  if (app.ExecView(dialog) != ui::cmOK) return false;
  // With the third button chosen, index 2, and 0 in the field, this gives (2 + 1) * 1000 = 3000;
  // with 1500 in the field it gives 1500 whichever button is set.
  const long sectorCount =
      otherSectors->Value() > 0 ? otherSectors->Value() : (sectors->Value() + 1) * 1000L;
  // Decided apart from the sectors, so a typed sector count can go with a port count from the
  // buttons.
  const long portCount =
      otherPorts->Value() > 0 ? otherPorts->Value() : (ports->Value() + 1) * 1000L;
  const BasicResult created = CreateNewUniverse(store, sectorCount, portCount);
  if (!created.ok()) {
    ui::MessageBox(app, "No new database: " + created.reason + ".",
                   ui::kMessageError | ui::kButtonOK);
  }
  return created.ok();
}

}  // namespace nvq
