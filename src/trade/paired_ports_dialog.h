#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "base/view_bounds.h"
#include "settings/options.h"
#include "trade/paired_ports_search.h"
#include "trade/pairing.h"
#include "universe/sector_store.h"

namespace nvq {

// The "List paired Ports" dialog, its controls in insertion order. The two number fields carry
// no labels; each stands on the row of the check box it serves.
namespace paired_ports_dialog {
inline constexpr std::string_view kTitle = "List paired Ports";
inline constexpr ViewBounds kBounds{6, 3, 52, 14};
inline constexpr ViewBounds kOkButton{33, 2, 43, 4};  // default button
inline constexpr std::string_view kOkText = "~O~k";
inline constexpr ViewBounds kCancelButton{33, 4, 43, 6};
inline constexpr std::string_view kCancelText = "~C~ancel";
inline constexpr ViewBounds kLeastAmountField{34, 6, 41, 7};
inline constexpr int kLeastAmountMaxLength = 6;
inline constexpr int kLeastAmountMin = 0;
inline constexpr int kLeastAmountMax = 2000;
inline constexpr ViewBounds kLeastAmountHistory{41, 6, 44, 7};
inline constexpr int kLeastAmountHistoryId = 1;
inline constexpr ViewBounds kStartSectorField{34, 7, 41, 8};
inline constexpr int kStartSectorMaxLength = 6;
inline constexpr int kStartSectorMin = 1;  // the maximum is the universe's SectorCount
inline constexpr ViewBounds kStartSectorHistory{41, 7, 44, 8};
inline constexpr int kStartSectorHistoryId = 2;  // shared by every start-sector field
inline constexpr ViewBounds kOptionBoxes{2, 6, 32, 9};
inline constexpr std::array<std::string_view, 3> kOptionTexts = {
    "Use least-amount-filter", "Sort by Distance", "Allow doubles"};
inline constexpr ViewBounds kPairingButtons{2, 2, 32, 5};
inline constexpr std::array<std::string_view, kPairingCount> kPairingTexts = {
    kPairings[0].text, kPairings[1].text, kPairings[2].text};
}  // namespace paired_ports_dialog

// The dialog's data record, in the order of its controls.
struct PairedPortsDialogData {
  std::int32_t leastAmount = 500;
  std::int32_t startSector = 1;
  std::uint16_t options = kPairOptUseLeastAmountFilter | kPairOptSortByDistance;
  std::uint16_t pairing = 0;
};

// The values the dialog opens with: the settings, the first two boxes ticked, the first pairing.
PairedPortsDialogData InitialPairedPortsDialogData(const SectorStore& store,
                                                   const Options& options);

// After OK, with the values in the ranges the input lines enforce: keeps the start sector and the
// least amount as settings and returns what to search.
PairedPortsRequest AcceptPairedPortsDialog(SectorStore& store, Options& options,
                                           const PairedPortsDialogData& data);

}  // namespace nvq
