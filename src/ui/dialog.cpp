/*
 * Turns left-over keys and commands into the end of a dialog. Window::HandleEvent gets the event
 * first; then Esc becomes cmCancel, Enter presses the default button and Tab moves the focus. OK,
 * Cancel, Yes and No end a modal run if Valid agrees.
 */
#include "ui/dialog.h"

#include "ui/button.h"

namespace nvq::ui {

namespace {
constexpr const char* kDialogHelp =
    "Keys of a dialog\n"
    "\n"
    "Tab, Shift+Tab  the next or the previous field\n"
    "Alt+letter  the field or the button of that hot letter\n"
    "Space  tick a check box or choose a radio button\n"
    "Down  on a field with a history arrow: its earlier entries\n"
    "Enter  the default button; Esc  cancel, nothing changes\n";
}  // namespace

Dialog::Dialog(const Rect& bounds, std::string title) : Window(bounds, std::move(title)) {
  SetPalette(Palette::Gray());
  help = kDialogHelp;
}

Button* Dialog::DefaultButton() const {
  for (View* child : Children()) {
    auto* button = dynamic_cast<Button*>(child);
    if (button != nullptr && button->IsDefault() && button->IsVisible()) return button;
  }
  return nullptr;
}

void Dialog::HandleEvent(Event& event) {
  Window::HandleEvent(event);
  if (event.kind == EventKind::kKey) {
    switch (event.key) {
      case kKeyEsc:
        // Goes on to the command part below instead of returning, so Esc passes the same checks as
        // a cmCancel command.
        event = Event::OfCommand(cmCancel);
        break;
      case kKeyEnter:
        if (Button* button = DefaultButton()) {
          button->Press();
          event.Clear();
        }
        return;
      case kKeyTab:
      case kKeyShiftTab:
        SelectNext(event.key == kKeyShiftTab);
        event.Clear();
        return;
      default:
        return;
    }
  }
  if (event.kind != EventKind::kCommand) return;
  const Command command = event.command;
  if (command != cmOK && command != cmCancel && command != cmYes && command != cmNo) return;
  event.Clear();
  if (!IsModal()) {
    if (command == cmCancel) Close();
    return;
  }
  if (!Valid(command)) return;
  // After Valid, so that a refused OK leaves nothing in the history, and before EndModal; the
  // other commands record nothing.
  if (command == cmOK) RecordHistory();
  EndModal(command);
}

}  // namespace nvq::ui
