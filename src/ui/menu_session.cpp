/*
 * Runs a pull-down menu until a command is chosen or the user leaves. boxes_ is a stack: OpenMenu
 * replaces it with one box, OpenSubmenu pushes onto it, and keys act on the last box while the
 * mouse can reach the others. Both input paths end in Activate, which opens a submenu or passes a
 * command to Finish, and Finish stores it in chosen_ and ends the modal run. Boxes point into the
 * bar's menu tree, so the bar and its menus must stay unchanged while the session lives.
 */
#include "ui/menu_session.h"

#include <algorithm>

#include "ui/menu_bar.h"
#include "ui/palette.h"

namespace nvq::ui {
namespace {
constexpr std::uint8_t kSubmenuArrow = 0x10;

bool Selectable(const MenuItem& item) {
  return !item.IsSeparator();
}

bool HotLetterMatches(const MenuItem& item, Key key) {
  const std::uint8_t hot = HotLetter(item.text);
  if (hot == 0 || !IsCharacterKey(key)) return false;
  // Either case matches: hot 'N' (78) accepts the key 'n' (110) as well.
  return key == hot || (hot >= 'A' && hot <= 'Z' && key == hot + 32u);
}
}  // namespace

MenuSession::MenuSession(const Rect& bounds, MenuBar& bar, int menu) : View(bounds), bar_(bar) {
  SetSelectable(true);
  OpenMenu(menu);
}

Rect MenuSession::BoxBounds(const std::vector<MenuItem>& items, Point topLeft) const {
  int inner = 10;
  for (const MenuItem& item : items) {
    // A blank on each side of the text, two more before keyText: width 4 with "F3" needs 1 + 4 + 1
    // + 2 + 2 = 10, which makes a box 12 wide with its frame.
    int need = 1 + HotTextWidth(item.text) + 1;
    if (!item.keyText.empty()) need += 2 + static_cast<int>(item.keyText.size());
    if (item.IsSubmenu()) need += 2;
    inner = std::max(inner, need);
  }
  Rect r{topLeft.x, topLeft.y, topLeft.x + inner + 2,
         topLeft.y + static_cast<int>(items.size()) + 2};
  // A box past the right edge moves left, but not beyond column 0: on 80 columns a box from 75 to
  // 87 moves by max(-75, -7) = -7 to 68. A box wider than the screen ends up at column 0.
  if (r.x2 > Width()) r = r.Moved(std::max(-r.x1, Width() - r.x2), 0);
  if (r.y2 > Height()) r = r.Moved(0, std::max(-r.y1, Height() - r.y2));
  return r;
}

void MenuSession::OpenMenu(int menu) {
  const auto& menus = bar_.Menus();
  if (menu < 0 || menu >= static_cast<int>(menus.size())) return;
  menu_ = menu;
  boxes_.clear();
  const std::vector<MenuItem>& items = menus[static_cast<std::size_t>(menu)].items;
  const Point at = bar_.MakeGlobal({bar_.MenuColumn(menu), 1});
  boxes_.push_back(Box{&items, BoxBounds(items, at), -1});
  // current starts at -1, so this step lands on the first item that is no separator.
  Move(1);
  Invalidate();
}

void MenuSession::OpenSubmenu() {
  const Box& top = boxes_.back();
  if (top.current < 0) return;
  const MenuItem& item = (*top.items)[static_cast<std::size_t>(top.current)];
  if (!item.IsSubmenu()) return;
  // top refers into boxes_, which push_back may reallocate, so it is not used after the push. item
  // lies in the menu tree and stays valid.
  const Point at{top.bounds.x1 + 3, top.bounds.y1 + top.current + 2};
  boxes_.push_back(Box{&item.items, BoxBounds(item.items, at), -1});
  Move(1);
  Invalidate();
}

void MenuSession::Move(int step) {
  Box& box = boxes_.back();
  const int count = static_cast<int>(box.items->size());
  if (count == 0) return;
  int index = box.current;
  for (int tries = 0; tries < count; ++tries) {
    // The second + count keeps the index positive, as % of a negative number is negative: from 0
    // with step -1 and count 5, -1 becomes 4. A box of separators alone ends after count tries
    // with current unchanged.
    index = ((index + step) % count + count) % count;
    if (Selectable((*box.items)[static_cast<std::size_t>(index)])) {
      box.current = index;
      Invalidate();
      return;
    }
  }
}

void MenuSession::Activate() {
  const Box& box = boxes_.back();
  if (box.current < 0) return;
  const MenuItem& item = (*box.items)[static_cast<std::size_t>(box.current)];
  if (item.IsSubmenu()) {
    OpenSubmenu();
  } else if (item.command != 0) {
    Finish(item.command);
  }
}

void MenuSession::Finish(Command command) {
  chosen_ = command;
  // The modal result tells only whether something was chosen; the command itself is read through
  // Chosen.
  EndModal(command != 0 ? cmOK : cmCancel);
}

int MenuSession::ItemAtRow(const Box& box, int y) const {
  const int index = y - box.bounds.y1 - 1;
  if (index < 0 || index >= static_cast<int>(box.items->size())) return -1;
  return Selectable((*box.items)[static_cast<std::size_t>(index)]) ? index : -1;
}

bool MenuSession::HandleKey(Key key) {
  const int menuCount = static_cast<int>(bar_.Menus().size());
  switch (key) {
    case kKeyEsc:
      if (boxes_.size() > 1) {
        boxes_.pop_back();
        Invalidate();
      } else {
        Finish(0);
      }
      return true;
    case kKeyUp:
      Move(-1);
      return true;
    case kKeyDown:
      Move(1);
      return true;
    case kKeyLeft:
      if (boxes_.size() > 1) {
        boxes_.pop_back();
        Invalidate();
      } else {
        OpenMenu((menu_ + menuCount - 1) % menuCount);
      }
      return true;
    case kKeyRight: {
      const Box& box = boxes_.back();
      if (box.current >= 0 && (*box.items)[static_cast<std::size_t>(box.current)].IsSubmenu()) {
        OpenSubmenu();
      } else {
        OpenMenu((menu_ + 1) % menuCount);
      }
      return true;
    }
    case kKeyEnter:
      Activate();
      return true;
    default:
      break;
  }
  if (key == FunctionKey(10)) {
    Finish(0);
    return true;
  }
  if (key & kAltFlag) {
    for (int i = 0; i < menuCount; ++i) {
      if (AltKeyOfLetter(HotLetter(bar_.Menus()[static_cast<std::size_t>(i)].text)) == key) {
        OpenMenu(i);
        return true;
      }
    }
  }
  Box& box = boxes_.back();
  for (int i = 0; i < static_cast<int>(box.items->size()); ++i) {
    // The innermost box's hot letters come before the shortcuts of the whole tree, so a plain
    // letter picks what the user sees.
    if (HotLetterMatches((*box.items)[static_cast<std::size_t>(i)], key)) {
      box.current = i;
      Activate();
      return true;
    }
  }
  if (const Command command = FindShortcut(bar_.Menus(), key)) {
    Finish(command);
    return true;
  }
  return false;
}

void MenuSession::HandleMouse(Event& event) {
  const Point at = event.where;
  const Point barAt = bar_.MakeLocal(at);
  if (barAt.y == 0) {
    if (event.kind == EventKind::kMouseDown) pressed_ = true;
    const int menu = bar_.MenuAt(barAt.x);
    // Moving along the bar changes menus only while the button is held; menu_ is skipped so that
    // its box is not rebuilt.
    if (menu >= 0 && menu != menu_ && (pressed_ || event.kind == EventKind::kMouseDown)) {
      OpenMenu(menu);
    } else if (menu < 0 && event.kind == EventKind::kMouseDown) {
      Finish(0);
    }
    if (event.kind == EventKind::kMouseUp) pressed_ = false;
    return;
  }
  // Innermost first, because a submenu is drawn over the box it came from.
  for (int level = static_cast<int>(boxes_.size()) - 1; level >= 0; --level) {
    Box& box = boxes_[static_cast<std::size_t>(level)];
    if (!box.bounds.Contains(at)) continue;
    if (event.kind == EventKind::kMouseMove && !pressed_) return;
    if (event.kind == EventKind::kMouseDown) pressed_ = true;
    const int item = ItemAtRow(box, at.y);
    if (item < 0) return;
    const bool changed = static_cast<int>(boxes_.size()) > level + 1 || box.current != item;
    boxes_.resize(static_cast<std::size_t>(level) + 1);
    boxes_.back().current = item;
    if (changed) Invalidate();
    const MenuItem& chosen = (*boxes_.back().items)[static_cast<std::size_t>(item)];
    // Submenus open on press and release, but not on a mere move, which only highlights; a command
    // item waits for the release, so the user can press, drag and let go on it.
    if (chosen.IsSubmenu() && event.kind != EventKind::kMouseMove) {
      OpenSubmenu();
    } else if (event.kind == EventKind::kMouseUp) {
      pressed_ = false;
      Activate();
    }
    return;
  }
  if (event.kind == EventKind::kMouseDown) Finish(0);
  if (event.kind == EventKind::kMouseUp) pressed_ = false;
}

void MenuSession::HandleEvent(Event& event) {
  if (event.kind == EventKind::kKey) {
    HandleKey(event.key);
    // The result is not needed: every key is cleared, so that none gets past the open menu.
    event.Clear();
    return;
  }
  if (event.kind == EventKind::kMouseDown || event.kind == EventKind::kMouseUp ||
      event.kind == EventKind::kMouseMove) {
    HandleMouse(event);
    event.Clear();
  }
}

void MenuSession::DrawBox(Canvas& canvas, const Box& box) const {
  const AppColours& c = AppColours::Classic();
  const Rect& b = box.bounds;
  canvas.Fill(b, ' ', c.menuNormal);
  canvas.Frame(b, FrameStyle::kSingle, c.menuNormal);
  const int inner = b.Width() - 2;
  for (int i = 0; i < static_cast<int>(box.items->size()); ++i) {
    const MenuItem& item = (*box.items)[static_cast<std::size_t>(i)];
    const int y = b.y1 + 1 + i;
    if (item.IsSeparator()) {
      canvas.Put(b.x1, y, 0xC3, c.menuNormal);
      for (int x = 1; x <= inner; ++x) canvas.Put(b.x1 + x, y, 0xC4, c.menuNormal);
      canvas.Put(b.x2 - 1, y, 0xB4, c.menuNormal);
      continue;
    }
    const bool current = i == box.current;
    const Attr attr = current ? c.menuSelected : c.menuNormal;
    const Attr hot = current ? c.menuSelectedShortcut : c.menuShortcut;
    canvas.Fill({b.x1 + 1, y, b.x2 - 1, y + 1}, ' ', attr);
    canvas.HotText(b.x1 + 2, y, item.text, attr, hot);
    if (!item.keyText.empty()) {
      canvas.Text(b.x2 - 2 - static_cast<int>(item.keyText.size()), y, item.keyText, attr);
    }
    if (item.IsSubmenu()) canvas.Put(b.x2 - 3, y, kSubmenuArrow, attr);
  }
  // The shadow is two columns wide at the right and one row high below, shifted down and right
  // from the box.
  for (int y = b.y1 + 1; y <= b.y2; ++y) {
    canvas.Paint(b.x2, y, c.shadow);
    canvas.Paint(b.x2 + 1, y, c.shadow);
  }
  for (int x = b.x1 + 2; x < b.x2; ++x) canvas.Paint(x, b.y2, c.shadow);
}

void MenuSession::Draw(Canvas& canvas) {
  const AppColours& c = AppColours::Classic();
  const MenuItem& menu = bar_.Menus()[static_cast<std::size_t>(menu_)];
  const Point barAt = MakeLocal(bar_.MakeGlobal({bar_.MenuColumn(menu_), 0}));
  const int width = HotTextWidth(menu.text) + 2;
  canvas.Fill({barAt.x, barAt.y, barAt.x + width, barAt.y + 1}, ' ', c.menuSelected);
  canvas.HotText(barAt.x + 1, barAt.y, menu.text, c.menuSelected, c.menuSelectedShortcut);
  for (const Box& box : boxes_) DrawBox(canvas, box);
}

}  // namespace nvq::ui
