/*
 * Checks the data behind two trade dialogs without drawing them: how the paired-ports settings go
 * into its dialog data and come back, and whether the texts and buttons of the next-port dialog
 * fit their places.
 */
#include <gtest/gtest.h>

#include "support/universe_fixture.h"
#include "trade/next_port_layout.h"
#include "trade/paired_ports_layout.h"

namespace nvq {
namespace {

using test::Universe;

// x2 is the first column past the view, so no 1 is added.
int Width(ViewBounds b) {
  return b.x2 - b.x1;
}

TEST(PairedPortsDialog, OpensWithTheSettingsAndKeepsWhatOkConfirms) {
  Universe u(2000, 1000);
  u->StartSector = 1500;
  Options options;
  options.LeastAmount = 750;
  PairedPortsDialogData data = InitialPairedPortsDialogData(u.store(), options);
  EXPECT_EQ(data.leastAmount, 750);
  EXPECT_EQ(data.startSector, 1500);
  // The two lowest bits are set: the least-amount filter and sorting by distance are on, allowing
  // doubles is off.
  EXPECT_EQ(data.options, 3);
  EXPECT_EQ(data.pairing, 0);

  data.leastAmount = 0;
  data.startSector = 12;
  // The filter's bit is left out, so UseLeastAmountFilter has to be false below.
  data.options = kPairOptSortByDistance | kPairOptAllowDoubles;
  data.pairing = 2;
  const PairedPortsRequest request = AcceptPairedPortsDialog(u.store(), options, data);
  EXPECT_EQ(u->StartSector, 12);
  EXPECT_EQ(options.LeastAmount, 0);
  EXPECT_EQ(request.pairing, 2);
  EXPECT_EQ(request.startSector, 12);
  EXPECT_EQ(request.leastAmount, 0);
  EXPECT_FALSE(request.UseLeastAmountFilter());
  EXPECT_TRUE(request.SortByDistance());
}

TEST(NextPortDialog, FrameAndHeadingsFitTheirPlaces) {
  using namespace next_port_dialog;
  EXPECT_EQ(static_cast<int>(kFrameTopText.size()), Width(kFrameTop));
  EXPECT_EQ(static_cast<int>(kFrameBottomText.size()), Width(kFrameBottom));
  // In code page 437 these are the upper left corner and a horizontal line; 0xD9 is the lower
  // right corner.
  EXPECT_EQ(kFrameTopText.substr(0, 2), "\xDA\xC4");
  EXPECT_EQ(kFrameBottomText.back(), '\xD9');
  EXPECT_EQ(kBuyHeadingText, std::string_view("\003"
                                              "Buy"));
  EXPECT_EQ(kSellHeadingText.size(), 5u);
  // Each button column: two rows high, each button one row below the one before.
  for (std::size_t i = 0; i < kButtonPlaces.size(); ++i) {
    const ViewBounds b = kButtonPlaces[i].bounds;
    EXPECT_EQ(b.y2 - b.y1, 2) << i;
    // Button 4 is the second of its column, as 4 % 3 = 1, and starts at row 4. It reaches into the
    // row where button 5 begins.
    EXPECT_EQ(b.y1, 3 + static_cast<int>(i % 3)) << i;
  }
}

}  // namespace
}  // namespace nvq
