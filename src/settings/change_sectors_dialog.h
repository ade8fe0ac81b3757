#pragma once

#include <memory>

#include "ui/application.h"
#include "ui/dialog.h"
#include "ui/num_input_line.h"
#include "universe/sector_store.h"

namespace nvq {

inline constexpr std::uint16_t kStartSectorHistory = 2;
inline constexpr std::uint16_t kCenterSectorHistory = 3;

// The Change Sectors dialog for the start and the centre sector, each in 1..SectorCount.
struct ChangeSectorsDialog {
  std::unique_ptr<ui::Dialog> dialog;
  ui::NumInputLine* startSector;
  ui::NumInputLine* centerSector;
};

ChangeSectorsDialog BuildChangeSectorsDialog(const SectorStore& store);
// Runs the dialog; on OK StartSector and CenterSector take its values.
bool RunChangeSectorsDialog(ui::Application& app, SectorStore& store);

}  // namespace nvq
