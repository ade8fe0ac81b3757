/*
 * Decides what the "Find next port" dialog searches for and words the answer. HandleCommand turns
 * the pressed button into a class mask; once the dialog has closed with OK, AcceptNextPortDialog
 * stores the start sector and NextPortMessage searches from it.
 */
#include "trade/next_port.h"

#include "universe/text_helpers.h"

namespace nvq {

ClassMask ButtonMask(std::uint16_t command) {
  for (const NextPortButton& button : kNextPortButtons) {
    if (button.command == command) return button.mask;
  }
  // No button has an empty mask, so 0 can stand for "not a commodity button".
  return 0;
}

std::uint16_t NextPortSelection::HandleCommand(std::uint16_t command,
                                               std::uint32_t classBoxesValue) {
  if (command == kCmNextPortOk) {
    NextPortMask = static_cast<ClassMask>(classBoxesValue & 0xFF);
    return command;
  }
  if (const ClassMask mask = ButtonMask(command); mask != 0) {
    NextPortMask = mask;
    return kCmNextPortOk;
  }
  // Other commands, such as Cancel, pass through and leave the mask alone.
  return command;
}

MessageLines NextPortMessage(SectorStore& store, long start, ClassMask mask) {
  // Ok with no class ticked searches for nothing: say what is missing rather than close silently.
  if (mask == 0) {
    return MessageLines{"No class of port was chosen.", "Tick one or more classes, or press",
                        "one of the Buy or Sell buttons."};
  }
  const std::uint16_t sector = store.NearestPortOfClasses(start, mask);
  // Sector 0 means no port was found, so no distance is asked for.
  if (sector == 0) return MessageLines{"", "Could not find any port of", "that class."};
  const std::uint8_t distance = store.WarpDistance(start, sector);
  return MessageLines{"A port of the specified class was",
                      "found at a distance of " + IntToTextBare(distance) + " warps",
                      "in Sector " + IntToTextBare(sector) + "."};
}

MessageLines AcceptNextPortDialog(SectorStore& store, std::int32_t startField,
                                  const NextPortSelection& selection) {
  store.StartSector = static_cast<std::uint16_t>(startField);
  return NextPortMessage(store, store.StartSector, selection.NextPortMask);
}

}  // namespace nvq
