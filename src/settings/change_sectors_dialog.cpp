/*
 * Shows two number fields seeded from the store in a modal dialog and copies them back only when
 * the user confirms. The returned struct owns the dialog, and the dialog owns the fields, so the
 * field pointers are valid only while the struct lives.
 */
#include "settings/change_sectors_dialog.h"

#include "ui/button.h"
#include "ui/history_button.h"
#include "ui/static_text.h"

namespace nvq {

ChangeSectorsDialog BuildChangeSectorsDialog(const SectorStore& store) {
  using ui::Rect;
  ChangeSectorsDialog c;
  c.dialog = std::make_unique<ui::Dialog>(Rect{12, 3, 50, 12}, "Change Sectors");
  ui::Dialog& d = *c.dialog;
  d.Insert(std::make_unique<ui::StaticText>(Rect{3, 2, 25, 3}, "Start Sector        : "));
  d.Insert(std::make_unique<ui::StaticText>(Rect{3, 4, 25, 5}, "Center Sector (Map) : "));
  auto start = std::make_unique<ui::NumInputLine>(Rect{26, 2, 32, 3}, 5, 1, store.SectorCount());
  start->SetValue(store.StartSector);
  // Insert takes ownership and hands back a plain pointer, which both the history button and the
  // later read-back need.
  c.startSector = d.Insert(std::move(start));
  d.Insert(
      std::make_unique<ui::HistoryButton>(Rect{32, 2, 35, 3}, c.startSector, kStartSectorHistory));
  auto centre = std::make_unique<ui::NumInputLine>(Rect{26, 4, 32, 5}, 5, 1, store.SectorCount());
  centre->SetValue(store.CenterSector);
  c.centerSector = d.Insert(std::move(centre));
  d.Insert(std::make_unique<ui::HistoryButton>(Rect{32, 4, 35, 5}, c.centerSector,
                                               kCenterSectorHistory));
  d.Insert(std::make_unique<ui::Button>(Rect{6, 6, 16, 8}, "~O~k", ui::cmOK, ui::Button::kDefault));
  d.Insert(std::make_unique<ui::Button>(Rect{20, 6, 30, 8}, "~C~ancel", ui::cmCancel));
  d.SelectNext(false);
  return c;
}

bool RunChangeSectorsDialog(ui::Application& app, SectorStore& store) {
  ChangeSectorsDialog c = BuildChangeSectorsDialog(store);
  // Any ending other than OK leaves both sectors in the store as they were.
  if (app.ExecView(*c.dialog) != ui::cmOK) return false;
  // The mask keeps the low 16 bits: 5000 stays 5000, while 65537 would become 1.
  store.StartSector = static_cast<std::uint16_t>(c.startSector->Value() & 0xFFFF);
  store.CenterSector = static_cast<std::uint16_t>(c.centerSector->Value() & 0xFFFF);
  return true;
}

}  // namespace nvq
