#pragma once

#include <memory>

#include "settings/options.h"
#include "trade/paired_ports_layout.h"
#include "ui/cluster.h"
#include "ui/dialog.h"
#include "ui/num_input_line.h"
#include "universe/sector_store.h"

namespace nvq {

// The "List paired Ports" dialog and its controls, which the dialog owns.
struct PairedPortsDialogView {
  std::unique_ptr<ui::Dialog> dialog;
  ui::NumInputLine* leastAmount = nullptr;
  ui::NumInputLine* startSector = nullptr;
  ui::CheckBoxes* optionBoxes = nullptr;
  ui::RadioButtons* pairingButtons = nullptr;

  // The values of the controls, for AcceptPairedPortsDialog.
  PairedPortsDialogData Data() const;
};

// Built in the order of its data, opened with InitialPairedPortsDialogData. The start sector
// accepts 1..SectorCount; both number fields have their history lists (1 least amount, 2 start
// sector). The focus is on the pairings, the last control built.
PairedPortsDialogView BuildPairedPortsDialog(const SectorStore& store, const Options& options);

}  // namespace nvq
