#include "app/new_database_dialog.h"

#include "ui/button.h"
#include "ui/dialog.h"
#include "ui/label.h"
#include "ui/radio_buttons.h"
#include "ui/static_text.h"
#include "universe/new_database.h"

namespace nvq {

bool RunNewDatabaseDialog(ui::Application& app, SectorStore& store) {
  using ui::Rect;
  ui::Dialog dialog(Rect{9, 2, 65, 15}, "Create New Database");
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
  dialog.SelectNext(false);
  if (app.ExecView(dialog) != ui::cmOK) return false;
  CreateNewDatabase(store, sectors->Value(), ports->Value());
  return true;
}

}  // namespace nvq
