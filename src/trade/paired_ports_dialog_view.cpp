/*
 * Creates the paired ports dialog and reads its controls back into a plain record.
 * BuildPairedPortsDialog takes the opening values from InitialPairedPortsDialogData, inserts the
 * controls and returns a view holding the dialog and raw pointers to its four input controls. Data
 * reads through those pointers, so it may be called only while the dialog is alive.
 */
#include "trade/paired_ports_dialog_view.h"

#include <array>
#include <string>
#include <vector>

#include "ui/button.h"
#include "ui/history_button.h"
#include "ui/view_bounds_rect.h"

namespace nvq {
namespace {

// Makes owned strings from the layout's string views; N is deduced, so an array of another length
// needs no change here.
template <std::size_t N>
std::vector<std::string> Items(const std::array<std::string_view, N>& texts) {
  return std::vector<std::string>(texts.begin(), texts.end());
}

}  // namespace

PairedPortsDialogData PairedPortsDialogView::Data() const {
  PairedPortsDialogData data;
  data.leastAmount = leastAmount->Value();
  data.startSector = startSector->Value();
  // Each box is one bit in the order of kOptionTexts: the first two ticked give 1 + 2 = 3, which
  // the kPairOpt masks take apart again.
  data.options = static_cast<std::uint16_t>(optionBoxes->Value() & 0xFFFF);
  data.pairing = pairingButtons->Value();
  return data;
}

PairedPortsDialogView BuildPairedPortsDialog(const SectorStore& store, const Options& options) {
  using namespace paired_ports_dialog;
  const PairedPortsDialogData initial = InitialPairedPortsDialogData(store, options);
  PairedPortsDialogView view;
  view.dialog = std::make_unique<ui::Dialog>(ui::ToRect(kBounds), std::string(kTitle));
  // Returning the view moves only the unique_ptr, not the dialog object, so the control pointers
  // collected below stay valid for the caller.
  ui::Dialog& d = *view.dialog;
  d.Insert(std::make_unique<ui::Button>(ui::ToRect(kOkButton), std::string(kOkText), ui::cmOK,
                                        ui::Button::kDefault));
  d.Insert(std::make_unique<ui::Button>(ui::ToRect(kCancelButton), std::string(kCancelText),
                                        ui::cmCancel));
  view.leastAmount = d.Insert(std::make_unique<ui::NumInputLine>(
      ui::ToRect(kLeastAmountField), kLeastAmountMaxLength, kLeastAmountMin, kLeastAmountMax));
  view.leastAmount->SetValue(initial.leastAmount);
  d.Insert(std::make_unique<ui::HistoryButton>(ui::ToRect(kLeastAmountHistory), view.leastAmount,
                                               kLeastAmountHistoryId));
  // The upper limit is read from the store once, when the dialog is built.
  view.startSector = d.Insert(std::make_unique<ui::NumInputLine>(
      ui::ToRect(kStartSectorField), kStartSectorMaxLength, kStartSectorMin, store.SectorCount()));
  view.startSector->SetValue(initial.startSector);
  d.Insert(std::make_unique<ui::HistoryButton>(ui::ToRect(kStartSectorHistory), view.startSector,
                                               kStartSectorHistoryId));
  view.optionBoxes =
      d.Insert(std::make_unique<ui::CheckBoxes>(ui::ToRect(kOptionBoxes), Items(kOptionTexts)));
  view.optionBoxes->SetValue(initial.options);
  view.pairingButtons = d.Insert(
      std::make_unique<ui::RadioButtons>(ui::ToRect(kPairingButtons), Items(kPairingTexts)));
  view.pairingButtons->SetValue(initial.pairing);
  return view;
}

}  // namespace nvq
