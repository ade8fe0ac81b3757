/*
 * Opens the general information dialog on a headless terminal and checks its six figures, its
 * frame and how it is closed. The dialog is modal, so the checks and the closing key are queued
 * before the call that runs it, and that call returns when the dialog is done. One test goes
 * through the menu command, the other builds the dialog itself to look at its button and bounds.
 */
#include "reports/general_info_dialog.h"

#include <gtest/gtest.h>

#include <string>

#include "reports/report_commands.h"
#include "support/headless_app.h"
#include "support/universe_fixture.h"
#include "ui/button.h"

namespace nvq {
namespace {

using test::HeadlessApp;
using test::Universe;

std::string Padded(std::string text, std::size_t width) {
  text.resize(width, ' ');
  return text;
}

// The dialog's texts start at screen column 4; its first text is on screen row 5.
constexpr int kTextX = 4;

TEST(GeneralInfoDialog, ShowsTheSixFiguresInTheirPlacesUntilOkIsPressed) {
  Universe u(3000, 2000);
  // Makes sectors 1 to 1000 known and mapped at once. With sector 2000 added below, 1001 are
  // mapped: 1001 of 3000 is 33.366 percent, shown rounded as 33.37.
  for (long n = 1; n <= 1000; ++n) u.Warps(n, {static_cast<std::uint16_t>(n + 1)});
  u.Warps(1001, {}, /*explored=*/false);  // neither known nor mapped
  // Starts from an empty record, so the explored flag stays unset; PutSector then stores CurSector
  // as sector 2000.
  u->CurSector = SectorRecord{};
  u->CurSector.Warps[0] = 5;
  u->PutSector(2000);  // a step of a plotted course: mapped, not known
  u.Port(1, 2);
  u->AddSectorToArea(1, "The Void");
  HeadlessApp h;
  h.term.Then([&] {
    EXPECT_EQ(h.term.Find(" General Info ").value_or(ui::Point{}).y, 3) << h.Screen();
    EXPECT_EQ(static_cast<unsigned char>(h.term.Row(3)[2]), 0xC9) << "top left corner";
    EXPECT_EQ(static_cast<unsigned char>(h.term.Row(15)[36]), 0xBC) << "bottom right corner";
    EXPECT_EQ(h.term.TextAt(kTextX, 5, 21), "Total Sectors :  3000");
    EXPECT_EQ(h.term.TextAt(kTextX, 6, 21), "Max Ports     :  2000");
    EXPECT_EQ(h.term.TextAt(kTextX, 7, 31), std::string(31, ' '));
    EXPECT_EQ(h.term.TextAt(kTextX, 8, 31), Padded("Known Sectors :  1000 (33.33%)", 31));
    EXPECT_EQ(h.term.TextAt(kTextX, 9, 31), Padded("Mapped Sectors:  1001 (33.37%)", 31));
    EXPECT_EQ(h.term.TextAt(kTextX, 10, 21), "Ports         :     1");
    EXPECT_EQ(h.term.TextAt(kTextX, 11, 21), "Areas         :     1");
    EXPECT_EQ(h.term.Find("Ok").value_or(ui::Point{}).y, 13);
  });
  h.term.Key(ui::kKeyEnter);
  // Reaching this step is the failure: Enter should have ended the dialog before it.
  h.term.Probe([&] { ADD_FAILURE() << "Enter has not closed the dialog" << h.Screen(); });
  RunGeneralInfoCommand(h.app, u.store());
  EXPECT_TRUE(h.app.GetDesktop().Children().empty()) << "run, then destroyed";
}

TEST(GeneralInfoDialog, ANewDatabaseShowsZeroesAndOkIsItsDefaultButton) {
  Universe u(1000, 1000);
  const std::unique_ptr<ui::Dialog> dialog = GeneralInfoDialog(u.store());
  ASSERT_NE(dialog->DefaultButton(), nullptr);
  EXPECT_EQ(dialog->DefaultButton()->GetCommand(), ui::cmOK);
  EXPECT_EQ(dialog->DefaultButton()->Title(), "~O~k");
  // The right and bottom edges are exclusive, and the desktop starts one row below the top of the
  // screen. The frame's corners are therefore at row 3, column 2 and row 15, column 36.
  EXPECT_EQ(dialog->Bounds(), (ui::Rect{2, 2, 37, 15}));
  HeadlessApp h;
  h.term.Then([&] {
    EXPECT_EQ(h.term.TextAt(kTextX, 8, 31), Padded("Known Sectors :     0 (0.00%)", 31))
        << h.Screen();
    EXPECT_EQ(h.term.TextAt(kTextX, 9, 31), Padded("Mapped Sectors:     0 (0.00%)", 31));
    EXPECT_EQ(h.term.TextAt(kTextX, 10, 21), "Ports         :     0");
    EXPECT_EQ(h.term.TextAt(kTextX, 11, 21), "Areas         :     0");
  });
  // Esc must end the dialog with cmCancel, although Ok is its sole default button.
  h.term.Key(ui::kKeyEsc);
  EXPECT_EQ(h.app.ExecView(*dialog), ui::cmCancel);
}

}  // namespace
}  // namespace nvq
