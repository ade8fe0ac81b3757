/*
 * Builds modal message dialogs from a static text and a row of buttons. MessageBox measures the
 * text with StaticText::Layout, sizes the box from it, adds the buttons asked for and runs the
 * dialog at once. LinesDialog makes a fixed form with one OK button, which NewMessageDialog2 hands
 * to its caller and ShowMessage3 centres on the real desktop and runs.
 */
#include "ui/message_box.h"

#include <algorithm>
#include <string>
#include <vector>

#include "ui/application.h"
#include "ui/button.h"
#include "ui/static_text.h"

namespace nvq::ui {
namespace {
constexpr int kBoxWidth = 40;
constexpr int kBoxHeight = 9;
constexpr int kButtonWidth = 10;

const char* TitleOf(unsigned flags) {
  // The low two bits hold the kind; the button flags start at 0x100 and do not disturb it. Kind 0
  // falls to the default.
  switch (flags & 3u) {
    case kMessageWarning:
      return "Warning";
    case kMessageInformation:
      return "Information";
    case kMessageConfirmation:
      return "Confirm";
    default:
      return "Error";
  }
}

std::unique_ptr<Dialog> LinesDialog(const std::vector<std::string_view>& lines) {
  int width = 36;
  // Six columns more than the longest line: 40 characters give a width of 46, and anything up to
  // 30 keeps the minimum of 36.
  for (std::string_view line : lines) width = std::max(width, static_cast<int>(line.size()) + 6);
  const int height = static_cast<int>(lines.size()) + 6;
  // Centred on a standard desktop; ShowMessage3 centres it on the actual one.
  const int x1 = std::max(0, (80 - width) / 2);
  const int y1 = std::max(0, (23 - height) / 2);
  auto dialog = std::make_unique<Dialog>(Rect{x1, y1, x1 + width, y1 + height}, "Information");
  std::string text;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (i > 0) text += '\n';
    // Each line needs its own mark, as centring applies to one line at a time.
    text += kCentreMark;
    text += lines[i];
  }
  dialog->Insert(std::make_unique<StaticText>(
      Rect{2, 2, width - 2, 2 + static_cast<int>(lines.size())}, text));
  const int x = (width - kButtonWidth) / 2;
  dialog->Insert(std::make_unique<Button>(Rect{x, height - 3, x + kButtonWidth, height - 1}, "~O~K",
                                          cmOK, Button::kDefault));
  return dialog;
}

void CentreOnDesktop(Application& app, View& view) {
  const Rect centred = app.GetDesktop().Centered(view.Width(), view.Height());
  view.MoveTo(centred.TopLeft());
}
}  // namespace

Command MessageBox(Application& app, std::string_view text, unsigned flags) {
  // As wide as the longest line needs, within the desktop; longer texts wrap.
  int longest = 0;
  // At a width of 1000 ordinary lines do not wrap, so this pass measures their natural length.
  for (const auto& [row, centred] : StaticText::Layout(text, 1000)) {
    longest = std::max(longest, static_cast<int>(row.size()));
  }
  const int width =
      std::clamp(longest + 6, kBoxWidth, std::max(kBoxWidth, app.GetDesktop().Width() - 4));
  // Taller than the usual four text rows when the wrapped text needs it.
  const int rows =
      std::max(kBoxHeight - 5, static_cast<int>(StaticText::Layout(text, width - 5).size()));
  const int height = rows + 5;
  Dialog dialog(app.GetDesktop().Centered(width, height), TitleOf(flags));
  // The text area is width - 5 columns wide, the width given to Layout above, so the rows counted
  // there fit the rows drawn.
  dialog.Insert(std::make_unique<StaticText>(Rect{3, 2, width - 2, 2 + rows}, std::string(text)));
  struct Choice {
    unsigned flag;
    const char* title;
    Command command;
  };
  static constexpr Choice kChoices[] = {{kButtonYes, "~Y~es", cmYes},
                                        {kButtonNo, "~N~o", cmNo},
                                        {kButtonOK, "O~K~", cmOK},
                                        {kButtonCancel, "Cancel", cmCancel}};
  std::vector<const Choice*> shown;
  for (const Choice& choice : kChoices) {
    if (flags & choice.flag) shown.push_back(&choice);
  }
  // Buttons stand two columns apart with no gap after the last: two take 2 * 12 - 2 = 22, so in a
  // box 40 wide they start at 9 and 21.
  const int total = static_cast<int>(shown.size()) * (kButtonWidth + 2) - 2;
  int x = (width - total) / 2;
  bool first = true;
  for (const Choice* choice : shown) {
    dialog.Insert(std::make_unique<Button>(Rect{x, height - 3, x + kButtonWidth, height - 1},
                                           choice->title, choice->command,
                                           first ? Button::kDefault : Button::kNormal));
    first = false;
    x += kButtonWidth + 2;
  }
  dialog.SelectNext(false);
  return app.ExecView(dialog);
}

std::unique_ptr<Dialog> NewMessageDialog2(std::string_view line1, std::string_view line2) {
  return LinesDialog({line1, line2});
}

void ShowMessage3(Application& app, std::string_view line1, std::string_view line2,
                  std::string_view line3) {
  std::unique_ptr<Dialog> dialog = LinesDialog({line1, line2, line3});
  CentreOnDesktop(app, *dialog);
  app.ExecView(*dialog);
}

}  // namespace nvq::ui
