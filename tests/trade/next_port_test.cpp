/*
 * Checks the search for the nearest port of chosen classes below the dialog: the class masks
 * behind the Buy and Sell buttons, how a command turns into a mask, and the message lines for a
 * start sector. The message tests build small chains of linked sectors in a fresh Universe, so
 * distances can be counted by hand.
 */
#include "trade/next_port.h"

#include <gtest/gtest.h>

#include "support/universe_fixture.h"
#include "universe/text_helpers.h"

namespace nvq {
namespace {

using test::Universe;

// Turns a mask into readable text for failure messages. Class c is bit c - 1, so 0x08 gives "SSB",
// class 4.
std::string ClassesOf(ClassMask mask) {
  std::string text;
  for (int c = 1; c <= 8; ++c) {
    if ((mask & (1 << (c - 1))) == 0) continue;
    if (!text.empty()) text += ",";
    text += PortClassText(c);
  }
  return text;
}

TEST(NextPortButtons, MasksSelectThePortsSideOfTheTrade) {
  struct Case {
    std::uint16_t command;
    int product;
    bool portBuys;
    std::string classes;
  };
  const Case cases[] = {
      {kCmBuyFuel, 1, true, "BBS,BSB,BSS,BBB"},
      {kCmBuyOrganics, 2, true, "BBS,SBB,SBS,BBB"},
      {kCmBuyEquipment, 3, true, "BSB,SBB,SSB,BBB"},
      {kCmSellFuel, 1, false, "SBB,SSB,SBS,SSS"},
      {kCmSellOrganics, 2, false, "BSB,SSB,BSS,SSS"},
      {kCmSellEquipment, 3, false, "BBS,SBS,BSS,SSS"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ClassesOf(ButtonMask(c.command)), c.classes) << c.command;
    EXPECT_EQ(ButtonMask(c.command), ClassesTrading(c.product, c.portBuys)) << c.command;
  }
  // A command that is not one of the six buttons has no classes.
  EXPECT_EQ(ButtonMask(10), 0);
}

TEST(NextPortSelection, HandleCommand) {
  struct Case {
    const char* what;
    std::uint16_t command;
    std::uint32_t boxes;
    ClassMask mask;
    std::uint16_t handedOn;
  };
  // A button replaces the ticked boxes with its own mask and is handed on as 10, like OK. 0x8E has
  // bits 1, 2, 3 and 7 set: classes 2, 3, 4 and 8, those that buy Equipment.
  const Case cases[] = {
      {"OK takes the ticked classes", 10, 0x01, 0x01, 10},
      {"OK with nothing ticked", 10, 0x00, 0x00, 10},
      {"OK keeps the low byte", 10, 0x1C3, 0xC3, 10},
      {"Buy Equipment with empty boxes", kCmBuyEquipment, 0x00, 0x8E, 10},
      {"Buy Fuel ignores a ticked SSS", kCmBuyFuel, 0x40, 0xA3, 10},
      {"Sell Equipment", kCmSellEquipment, 0xFF, 0x71, 10},
      {"Cancel changes nothing", 11, 0xFF, 0x00, 11},
      {"another command changes nothing", 20007, 0xFF, 0x00, 20007},
  };
  for (const Case& c : cases) {
    NextPortSelection selection;
    selection.Reset();
    EXPECT_EQ(selection.HandleCommand(c.command, c.boxes), c.handedOn) << c.what;
    EXPECT_EQ(selection.NextPortMask, c.mask) << c.what;
  }
}

TEST(NextPortMessage, Lines) {
  Universe u;
  u.Link(1, 2);
  u.Link(2, 3);
  u.Link(3, 1234);
  u.Port(1234, 4);  // SSB
  u.Port(2, 8);     // BBB

  // The BBB port in sector 2 is nearer but not in the mask, so the search goes on through 2 and 3
  // to 1234, three warps away.
  EXPECT_EQ(NextPortMessage(u.store(), 1, 0x08),
            (MessageLines{"A port of the specified class was", "found at a distance of 3 warps",
                          "in Sector 1234."}));
  // The start sector itself counts, at distance 0.
  EXPECT_EQ(NextPortMessage(u.store(), 2, 0x80),
            (MessageLines{"A port of the specified class was", "found at a distance of 0 warps",
                          "in Sector 2."}));
  EXPECT_EQ(NextPortMessage(u.store(), 1, 0x01),
            (MessageLines{"", "Could not find any port of", "that class."}));
  EXPECT_EQ(NextPortMessage(u.store(), 1, 0),
            (MessageLines{"No class of port was chosen.", "Tick one or more classes, or press",
                          "one of the Buy or Sell buttons."}));
}

TEST(NextPortMessage, AcceptKeepsTheStartSector) {
  Universe u;
  u.Link(7, 8);
  u.Port(8, 1);
  NextPortSelection selection;
  selection.HandleCommand(kCmBuyFuel, 0);
  const auto lines = AcceptNextPortDialog(u.store(), 7, selection);
  EXPECT_EQ(u->StartSector, 7);
  EXPECT_EQ(lines[2], "in Sector 8.");

  // Clears the Buy Fuel classes, so that OK with empty boxes leaves nothing to search for; the new
  // start sector is stored all the same.
  selection.Reset();
  selection.HandleCommand(10, 0);
  EXPECT_EQ(AcceptNextPortDialog(u.store(), 8, selection)[0], "No class of port was chosen.");
  EXPECT_EQ(u->StartSector, 8);
}

}  // namespace
}  // namespace nvq
