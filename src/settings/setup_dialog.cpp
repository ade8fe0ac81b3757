/*
 * Maps an Options record onto check boxes, text fields and number fields, and back again.
 * BuildSetupDialog fills the controls from a record and ReadSetupDialog writes them into one;
 * RunSetupDialog joins the two and reads back only on OK. The struct passed between them owns the
 * dialog, so its control pointers can still be read after the dialog has closed.
 */
#include "settings/setup_dialog.h"

#include "ui/button.h"
#include "ui/history_button.h"
#include "ui/label.h"

namespace nvq {
namespace {
// The three bits that the check boxes show, 1 | 2 | 4 = 7. Other bits of OptionFlags pass through
// the dialog unchanged.
constexpr std::uint8_t kDialogFlags =
    kOptDatabaseAutoLoad | kOptLogOnlineActivity | kOptKnownTunnelsOnly;
// Differs from the 2 and 3 that the Change Sectors dialog uses for its own fields.
constexpr std::uint16_t kLeastAmountHistory = 1;
}  // namespace

SetupDialog BuildSetupDialog(const Options& options) {
  using ui::Rect;
  SetupDialog s;
  s.dialog = std::make_unique<ui::Dialog>(Rect{10, 2, 68, 17}, "Setup");
  ui::Dialog& d = *s.dialog;
  // The items must stay in the bit order of the flags: the first box is value 1, the third is
  // value 4.
  auto flags = std::make_unique<ui::CheckBoxes>(
      Rect{3, 2, 28, 5},
      std::vector<std::string>{"Database auto load", "Log online activity", "Known tunnels only"});
  flags->SetValue(options.OptionFlags & kDialogFlags);
  s.flags = d.Insert(std::move(flags));

  // The limit of 12 is the capacity of AutoLoadFile, just as 67 below is that of LogDirectory.
  auto file = std::make_unique<ui::InputLine>(Rect{40, 2, 54, 3}, 12);
  file->SetText(options.AutoLoadFile.View());
  s.autoLoadFile = d.Insert(std::move(file));
  d.Insert(std::make_unique<ui::Label>(Rect{29, 2, 39, 3}, "Filename:", s.autoLoadFile));

  // The upper bound of 20 fits the one-byte MinTunnelDepth, so the mask in ReadSetupDialog does
  // not alter an accepted depth.
  auto depth = std::make_unique<ui::NumInputLine>(Rect{25, 6, 32, 7}, 3, 1, 20);
  depth->SetValue(options.MinTunnelDepth);
  s.minTunnelDepth = d.Insert(std::move(depth));
  d.Insert(
      std::make_unique<ui::Label>(Rect{3, 6, 24, 7}, "Min. tunnel depth  :", s.minTunnelDepth));

  auto least = std::make_unique<ui::NumInputLine>(Rect{25, 8, 32, 9}, 5, 1, 3000);
  least->SetValue(options.LeastAmount);
  s.leastAmount = d.Insert(std::move(least));
  d.Insert(
      std::make_unique<ui::HistoryButton>(Rect{32, 8, 35, 9}, s.leastAmount, kLeastAmountHistory));
  d.Insert(std::make_unique<ui::Label>(Rect{3, 8, 24, 9}, "Least-amount filter:", s.leastAmount));

  auto dir = std::make_unique<ui::InputLine>(Rect{25, 10, 55, 11}, 67);
  dir->SetText(options.LogDirectory.View());
  s.logDirectory = d.Insert(std::move(dir));
  d.Insert(
      std::make_unique<ui::Label>(Rect{3, 10, 24, 11}, "Log Directory      :", s.logDirectory));

  d.Insert(
      std::make_unique<ui::Button>(Rect{32, 12, 42, 14}, "~O~k", ui::cmOK, ui::Button::kDefault));
  d.Insert(std::make_unique<ui::Button>(Rect{46, 12, 56, 14}, "~C~ancel", ui::cmCancel));
  d.SelectNext(false);
  return s;
}

void ReadSetupDialog(const SetupDialog& s, Options& options) {
  options.LogDirectory.Set(s.logDirectory->Text());
  options.AutoLoadFile.Set(s.autoLoadFile->Text());
  options.LeastAmount = static_cast<std::uint16_t>(s.leastAmount->Value() & 0xFFFF);
  options.MinTunnelDepth = static_cast<std::uint8_t>(s.minTunnelDepth->Value() & 0xFF);
  // Clears the dialog's bits and then puts in the ticked ones: flags 0x09 with boxes two and three
  // ticked (0x06) become 0x08 | 0x06 = 0x0E.
  options.OptionFlags = static_cast<std::uint8_t>((options.OptionFlags & ~kDialogFlags) |
                                                  (s.flags->Value() & kDialogFlags));
}

bool RunSetupDialog(ui::Application& app, Options& options) {
  SetupDialog setup = BuildSetupDialog(options);
  if (app.ExecView(*setup.dialog) != ui::cmOK) return false;
  ReadSetupDialog(setup, options);
  return true;
}

}  // namespace nvq
