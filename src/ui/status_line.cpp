/*
 * Shows the key hints of the current help context and turns keys and clicks into commands. Items
 * picks the list in force, PlacedItems lays it out, and both drawing and hit testing use that
 * layout, so a click lands on what is seen. A press starts a tracked click that ends on release.
 */
#include "ui/status_line.h"

#include "ui/canvas.h"
#include "ui/palette.h"

namespace nvq::ui {

StatusLine::StatusLine(const Rect& bounds, std::vector<StatusDef> defs)
    : View(bounds), defs_(std::move(defs)) {
  preProcess = true;
  growMode = kGrowLoY | kGrowHiX | kGrowHiY;
}

// The first matching range wins, so overlapping definitions depend on their order. With no match
// the shared empty list is returned, which keeps the reference valid.
const std::vector<StatusItem>& StatusLine::Items() const {
  static const std::vector<StatusItem> kNone;
  for (const StatusDef& def : defs_) {
    if (helpContext >= def.minContext && helpContext <= def.maxContext) return def.items;
  }
  return kNone;
}

// The layout is worked out anew on each call. A text measuring 7 columns takes 9 with its blanks,
// so the next item starts at x = 9. The index kept is the one in Items(), since items without text
// are skipped.
std::vector<StatusLine::PlacedItem> StatusLine::PlacedItems() const {
  std::vector<PlacedItem> placed;
  int x = 0;
  const auto& items = Items();
  for (int i = 0; i < static_cast<int>(items.size()); ++i) {
    const std::string& text = items[static_cast<std::size_t>(i)].text;
    if (text.empty()) continue;
    const int width = HotTextWidth(text) + 2;
    // The first item that doesn't fit ends the line, even if a shorter one follows.
    if (x + width > Width()) break;
    placed.push_back({i, x, width});
    x += width;
  }
  return placed;
}

int StatusLine::ItemAt(int column) const {
  for (const PlacedItem& item : PlacedItems()) {
    if (column >= item.x && column < item.x + item.width) return item.index;
  }
  return -1;
}

void StatusLine::Draw(Canvas& canvas) {
  const AppColours& c = AppColours::Classic();
  canvas.Fill(' ', c.statusNormal);
  const auto& items = Items();
  for (const PlacedItem& item : PlacedItems()) {
    const Attr attr = item.index == pressed_ ? c.statusSelected : c.statusNormal;
    // Background bits come from the item's state and foreground bits from the shortcut colour, so
    // the hot letter stays on the pressed background.
    const Attr hot = static_cast<Attr>((attr & 0xF0) | (c.statusShortcut & 0x0F));
    canvas.Fill({item.x, 0, item.x + item.width, 1}, ' ', attr);
    canvas.HotText(item.x + 1, 0, items[static_cast<std::size_t>(item.index)].text, attr, hot);
  }
}

void StatusLine::HandleEvent(Event& event) {
  const auto& items = Items();
  switch (event.kind) {
    case EventKind::kKey:
      // This searches the whole list, so keys work for items that have no text or found no room.
      for (const StatusItem& item : items) {
        if (item.key != 0 && item.key == event.key) {
          event.Clear();
          PostCommand(item.command);
          return;
        }
      }
      return;
    case EventKind::kMouseDown:
      pressed_ = ItemAt(MakeLocal(event.where).x);
      // pressed_ follows the mouse during the drag, while downItem_ keeps the starting item for
      // the test on release.
      downItem_ = pressed_;
      tracking_ = true;
      CaptureMouse();
      Invalidate();
      event.Clear();
      return;
    case EventKind::kMouseMove:
      if (tracking_) {
        const int at = ContainsGlobal(event.where) ? ItemAt(MakeLocal(event.where).x) : -1;
        if (at != pressed_) Invalidate();
        pressed_ = at;
        event.Clear();
      }
      return;
    case EventKind::kMouseUp: {
      if (!tracking_) return;
      const int at = ContainsGlobal(event.where) ? ItemAt(MakeLocal(event.where).x) : -1;
      const int was = downItem_;
      tracking_ = false;
      pressed_ = -1;
      ReleaseMouse();
      Invalidate();
      event.Clear();
      // The command goes out only when press and release hit the same item; dragging off it
      // cancels the click.
      if (at >= 0 && at == was) PostCommand(items[static_cast<std::size_t>(at)].command);
      return;
    }
    default:
      return;
  }
}

}  // namespace nvq::ui
