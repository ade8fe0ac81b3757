/*
 * Builds the General Info dialog: the store's figures are formatted once, placed as six static
 * texts and followed by the default button.
 */
#include "reports/general_info_dialog.h"

#include <array>

#include "reports/general_info.h"
#include "ui/button.h"
#include "ui/static_text.h"

namespace nvq {
namespace {

constexpr ui::Rect kDialogBounds{2, 2, 37, 15};
// One text per line of GeneralInfoLines; row 4 of the dialog stays empty.
constexpr std::array<ui::Rect, 6> kLineBounds = {{
    {2, 2, 23, 3},
    {2, 3, 23, 4},
    {2, 5, 33, 6},
    {2, 6, 33, 7},
    {2, 7, 23, 8},
    {2, 8, 23, 9},
}};
constexpr ui::Rect kOkBounds{11, 10, 23, 12};

}  // namespace

std::unique_ptr<ui::Dialog> GeneralInfoDialog(SectorStore& store) {
  auto dialog = std::make_unique<ui::Dialog>(kDialogBounds, "General Info");
  const std::array<std::string, 6> lines = GeneralInfoLines(store);
  for (std::size_t i = 0; i < lines.size(); ++i) {
    // Line i goes to rectangle i. The known sectors line at 100.00% needs 17 + 4 + 2 + 6 + 2 = 31
    // characters, exactly the width from 2 to 33.
    dialog->Insert(std::make_unique<ui::StaticText>(kLineBounds[i], lines[i]));
  }
  dialog->Insert(std::make_unique<ui::Button>(kOkBounds, "~O~k", ui::cmOK, ui::Button::kDefault));
  return dialog;
}

}  // namespace nvq
