#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "universe/records.h"
#include "universe/sector_store.h"

namespace nvq {

// Commands of the six commodity buttons of the "Find next port" dialog.
inline constexpr std::uint16_t kCmBuyFuel = 20001;
inline constexpr std::uint16_t kCmBuyOrganics = 20002;
inline constexpr std::uint16_t kCmBuyEquipment = 20003;
inline constexpr std::uint16_t kCmSellFuel = 20004;
inline constexpr std::uint16_t kCmSellOrganics = 20005;
inline constexpr std::uint16_t kCmSellEquipment = 20006;
inline constexpr std::uint16_t kCmNextPortOk = 10;  // the toolkit's standard OK command

// Every class whose letter for product (1..3) is "B" when portBuys, else "S".
constexpr ClassMask ClassesTrading(int product, bool portBuys) {
  ClassMask mask = 0;
  for (int c = 0; c < 8; ++c) {
    if ((kPortClassTexts[static_cast<std::size_t>(c)][static_cast<std::size_t>(product - 1)] ==
         'B') == portBuys)
      mask = static_cast<ClassMask>(mask | (1 << c));
  }
  return mask;
}

struct NextPortButton {
  std::string_view column;  // "Buy" or "Sell": the port's side of the trade
  std::string_view text;
  std::uint16_t command;
  ClassMask mask;
};

inline constexpr std::array<NextPortButton, 6> kNextPortButtons = {{
    {"Buy", "Fuel", kCmBuyFuel, 0xA3},
    {"Buy", "Organics", kCmBuyOrganics, 0x95},
    {"Buy", "Equipment", kCmBuyEquipment, 0x8E},
    {"Sell", "Fuel", kCmSellFuel, 0x5C},
    {"Sell", "Organics", kCmSellOrganics, 0x6A},
    {"Sell", "Equipment", kCmSellEquipment, 0x71},
}};

// The mask of a button's command; 0 for any other command.
ClassMask ButtonMask(std::uint16_t command);

// The classes chosen in the "Find next port" dialog. Reset before every run; afterwards 0 means
// that OK was pressed with no class ticked.
class NextPortSelection {
 public:
  ClassMask NextPortMask = 0;

  void Reset() { NextPortMask = 0; }
  // For a command event, before the dialog's standard handling: OK takes the low byte of the
  // class check boxes; a commodity button takes its own mask, ignoring the check boxes, and is
  // turned into OK so that the dialog closes at once. Returns the command to hand on.
  std::uint16_t HandleCommand(std::uint16_t command, std::uint32_t classBoxesValue);
};

using MessageLines = std::array<std::string, 3>;

// The three lines of the answer for the nearest port of a class in mask, seen from start:
// where it is and how many warps away, or that there is none; with mask 0, that no class was
// chosen.
MessageLines NextPortMessage(SectorStore& store, long start, ClassMask mask);

// The largest start sector the dialog accepts: the last sector of the universe.
inline int NextPortStartMaximum(const SectorStore& store) {
  return store.SectorCount();
}

// After the dialog closed with OK: keeps the start field (in 1..NextPortStartMaximum) as the
// start sector and returns the answer for the chosen classes.
MessageLines AcceptNextPortDialog(SectorStore& store, std::int32_t startField,
                                  const NextPortSelection& selection);

}  // namespace nvq
