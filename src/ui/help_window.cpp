/*
 * Builds a modal dialog around a text, sized by laying the text out twice and limited to the
 * desktop.
 */
#include "ui/help_window.h"

#include <algorithm>
#include <string>

#include "ui/application.h"
#include "ui/button.h"
#include "ui/dialog.h"
#include "ui/static_text.h"

namespace nvq::ui {

void ShowHelp(Application& app, std::string_view text) {
  const Desktop& desktop = app.GetDesktop();
  int longest = 0;
  // The very wide first layout gives the rows their natural length, from which the wanted width
  // follows.
  for (const auto& [row, centred] : StaticText::Layout(text, 1000)) {
    longest = std::max(longest, static_cast<int>(row.size()));
  }
  const int width = std::min(longest + 6, desktop.Width());
  // The text view below is width - 5 columns wide; a narrow desktop wraps the text into more rows,
  // so they are counted again.
  const auto rows = static_cast<int>(StaticText::Layout(text, width - 5).size());
  const int height = std::min(rows + 6, desktop.Height());
  Dialog dialog(desktop.Centered(width, height), "Help");
  dialog.Insert(std::make_unique<StaticText>(Rect{3, 2, width - 2, height - 4}, std::string(text)));
  const int x = (width - 10) / 2;
  dialog.Insert(std::make_unique<Button>(Rect{x, height - 3, x + 10, height - 1}, "~O~K", cmOK,
                                         Button::kDefault));
  dialog.SelectNext(false);
  app.ExecView(dialog);
}

}  // namespace nvq::ui
