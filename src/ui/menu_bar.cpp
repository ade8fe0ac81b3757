/*
 * Lays the menus out along one row and turns clicks, F10, Alt letters and item shortcuts into
 * commands. Drawing and hit testing both take their columns from MenuColumn, so they agree. Open
 * runs a MenuSession modally on top of the application and posts what it chose, while a shortcut
 * posts its command without opening a menu.
 */
#include "ui/menu_bar.h"

#include "ui/application.h"
#include "ui/canvas.h"
#include "ui/menu_session.h"

namespace nvq::ui {
namespace {
bool IsLetterOrDigit(std::uint8_t c) {
  return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}
}  // namespace

MenuBar::MenuBar(const Rect& bounds, std::vector<MenuItem> menus)
    : View(bounds), menus_(std::move(menus)) {
  preProcess = true;
  growMode = kGrowHiX;
}

int MenuBar::MenuColumn(int index) const {
  int x = 1;
  for (int i = 0; i < index && i < static_cast<int>(menus_.size()); ++i) {
    // A menu takes its text and one blank on each side: text widths 4 and 6 put the first three
    // menus at columns 1, 7 and 15.
    x += HotTextWidth(menus_[static_cast<std::size_t>(i)].text) + 2;
  }
  return x;
}

int MenuBar::MenuAt(int column) const {
  for (int i = 0; i < static_cast<int>(menus_.size()); ++i) {
    const int x = MenuColumn(i);
    if (column >= x && column < x + HotTextWidth(menus_[static_cast<std::size_t>(i)].text) + 2) {
      return i;
    }
  }
  return -1;
}

void MenuBar::Draw(Canvas& canvas) {
  const AppColours& c = AppColours::Classic();
  canvas.Fill(' ', c.menuNormal);
  for (int i = 0; i < static_cast<int>(menus_.size()); ++i) {
    canvas.HotText(MenuColumn(i) + 1, 0, menus_[static_cast<std::size_t>(i)].text, c.menuNormal,
                   c.menuShortcut);
  }
  const int noteColumn = Width() - 1 - static_cast<int>(note_.size());
  // The note is left out when it would reach the menus.
  if (!note_.empty() && noteColumn > MenuColumn(static_cast<int>(menus_.size()))) {
    canvas.Text(noteColumn, 0, note_, c.menuNormal);
  }
}

void MenuBar::SetNote(std::string note) {
  if (note == note_) return;
  note_ = std::move(note);
  if (Application* app = App()) app->MarkDirty();
}

void MenuBar::Open(int index) {
  Application* app = App();
  if (app == nullptr || index < 0 || index >= static_cast<int>(menus_.size())) return;
  MenuSession session(app->Extent(), *this, index);
  session.help = help;
  app->InsertView(session);
  app->ExecView(session);
  // The session is a local object, so it has to leave the application before Open returns; the
  // command is posted after that, with the menu gone.
  app->Remove(session);
  if (session.Chosen() != 0) PostCommand(session.Chosen());
}

void MenuBar::HandleEvent(Event& event) {
  if (event.kind == EventKind::kMouseDown) {
    const int index = MenuAt(MakeLocal(event.where).x);
    event.Clear();
    if (index >= 0) Open(index);
    return;
  }
  if (event.kind != EventKind::kKey) return;
  const Key key = event.key;
  if (key == FunctionKey(10)) {
    event.Clear();
    Open(0);
    return;
  }
  if (key & kAltFlag) {
    const auto letter = static_cast<std::uint8_t>(key & 0xFF);
    for (int i = 0; i < static_cast<int>(menus_.size()); ++i) {
      // Alt+Space picks the first menu whose hot character is neither a capital letter nor a
      // digit.
      const std::uint8_t hot = HotLetter(menus_[static_cast<std::size_t>(i)].text);
      const bool match =
          letter == ' ' ? (hot != 0 && !IsLetterOrDigit(hot)) : AltKeyOfLetter(hot) == key;
      if (match) {
        event.Clear();
        Open(i);
        return;
      }
    }
  }
  if (const Command command = FindShortcut(menus_, key)) {
    event.Clear();
    PostCommand(command);
  }
}

}  // namespace nvq::ui
