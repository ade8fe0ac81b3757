#pragma once

#include <cstdint>

#include "navigation/display_sector.h"
#include "navigation/display_sector_layout.h"
#include "ui/dialog.h"
#include "ui/num_input_line.h"
#include "universe/sector_store.h"

namespace nvq {

// "Display sector": the user enters a sector number and presses "~S~how" (or Enter); the dialog
// then shows what the universe knows of that sector below its controls. It opens showing
// sector 1. Every Draw reads the lines afresh from the store.
class TDisplaySectorDialog final : public ui::Dialog {
 public:
  explicit TDisplaySectorDialog(SectorStore& store);

  // The entry field, a child of the dialog.
  ui::NumInputLine& SectorInput() const { return *SectorInput_; }
  // The sector whose lines the dialog shows: the field's number when "~S~how" was last pressed,
  // 0 when it held none.
  std::int32_t SectorValue() const { return SectorValue_; }

  void Draw(ui::Canvas& canvas) override;
  void HandleEvent(ui::Event& event) override;

 private:
  void ShowSector();

  SectorStore& store_;
  ui::NumInputLine* SectorInput_ = nullptr;
  std::int32_t SectorValue_ = static_cast<std::int32_t>(kSectorInputInitialValue);
};

}  // namespace nvq
