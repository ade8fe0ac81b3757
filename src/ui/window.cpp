/*
 * Gives a group its frame, title, close box and the ways to move or resize it. Events go first to
 * a keyboard move, then to a running drag, then to the frame's own hot spots, and only then to the
 * children. Mouse and keyboard moves share MoveWithin, so both obey the same limits. Closing
 * either ends the modal run or detaches the window.
 */
#include "ui/window.h"

#include <algorithm>

#include "ui/application.h"
#include "ui/scroll_bar.h"

namespace nvq::ui {
namespace {
constexpr std::uint8_t kCloseIcon = 0xFE;
constexpr std::uint8_t kResizeIcon = 0xD9;
constexpr int kCloseBoxLeft = 2;
constexpr int kCloseBoxRight = 5;
}  // namespace

Window::Window(const Rect& bounds, std::string title)
    : Group(bounds), title_(std::move(title)), palette_(&Palette::Blue()) {
  SetSelectable(true);
  topSelect = true;
  shadow = true;
}

void Window::SetTitle(std::string title) {
  title_ = std::move(title);
  Invalidate();
}

ScrollBar* Window::StandardScrollBar(bool handleKeyboard) {
  // The bar covers the right frame column between the corners: rows 1 to 22 in a window 24 high.
  auto bar = std::make_unique<ScrollBar>(Rect{Width() - 1, 1, Width(), Height() - 1});
  bar->growMode = kGrowLoX | kGrowHiX | kGrowHiY;
  bar->postProcess = handleKeyboard;
  return Insert(std::move(bar));
}

void Window::Close() {
  // A modal window stays in its owner here; only its run is ended.
  if (IsModal()) {
    EndModal(cmCancel);
    return;
  }
  Group* owner = Owner();
  if (owner == nullptr) return;
  // App() climbs through the owners, so it has to be asked before the window is taken out.
  Application* app = App();
  std::unique_ptr<View> self = owner->Remove(*this);
  // Close can be called from this window's own HandleEvent, so destruction is put off. For a
  // borrowed window there is nothing to destroy and self is null.
  if (self && app != nullptr) app->DestroyLater(std::move(self));
}

void Window::Draw(Canvas& canvas) {
  canvas.Fill(' ', GetPalette().background);
  DrawFrame(canvas);
  DrawChildren(canvas);
}

void Window::DrawFrame(Canvas& canvas) {
  const Palette& p = GetPalette();
  const bool active = IsFocused() || IsModal();
  const Attr frameAttr = keyboardMove_ ? p.frameIcon : active ? p.frameActive : p.framePassive;
  canvas.Frame(Extent(), active ? FrameStyle::kDouble : FrameStyle::kSingle, frameAttr);
  if (!title_.empty()) {
    // The 12 columns leave room for the close box and the number. At width 30 a title of 25 is cut
    // to 18 and, with its two blanks, starts at x = 5.
    const int maxWidth = Width() - 12;
    std::string shown = title_;
    if (maxWidth > 0 && static_cast<int>(shown.size()) > maxWidth) shown.resize(maxWidth);
    const int x = (Width() - static_cast<int>(shown.size()) - 2) / 2;
    canvas.Text(x, 0, " " + shown + " ", frameAttr);
  }
  if (active && closable) {
    canvas.Put(kCloseBoxLeft, 0, '[', frameAttr);
    canvas.Put(kCloseBoxLeft + 1, 0, kCloseIcon, p.frameIcon);
    canvas.Put(kCloseBoxLeft + 2, 0, ']', frameAttr);
  }
  if (active && resizable) canvas.Put(Width() - 1, Height() - 1, kResizeIcon, p.frameIcon);
  // There is one cell for the number, so windows numbered 10 and up show none.
  if (number >= 1 && number <= 9 && Width() > 12) {
    canvas.Put(Width() - 4, 0, static_cast<std::uint8_t>('0' + number), frameAttr);
  }
}

// Returns true when the key was used up. Once a move runs, that holds for every key, so neither
// the children nor the frame code see keys until Enter or Esc.
bool Window::HandleKeyboardMove(Event& event) {
  if (event.kind != EventKind::kKey) return false;
  if (!keyboardMove_) {
    if (!movable || event.key != CtrlFunctionKey(5)) return false;
    keyboardMove_ = true;
    Invalidate();
    event.Clear();
    return true;
  }
  const Rect& b = Bounds();
  switch (event.key) {
    case kKeyLeft:
      MoveWithin(b.x1 - 1, b.y1);
      break;
    case kKeyRight:
      MoveWithin(b.x1 + 1, b.y1);
      break;
    case kKeyUp:
      MoveWithin(b.x1, b.y1 - 1);
      break;
    case kKeyDown:
      MoveWithin(b.x1, b.y1 + 1);
      break;
    case kKeyEnter:
    case kKeyEsc:
      keyboardMove_ = false;
      Invalidate();
      break;
    default:
      break;  // every other key waits until the move has ended
  }
  event.Clear();
  return true;
}

void Window::HandleEvent(Event& event) {
  if (HandleKeyboardMove(event)) return;
  if (drag_ != Drag::kNone) {
    if (event.kind == EventKind::kMouseMove) {
      ContinueDrag(event.where);
      event.Clear();
      return;
    }
    if (event.kind == EventKind::kMouseUp) {
      // The release may come at a new place, so the last step is applied before the drag ends.
      ContinueDrag(event.where);
      drag_ = Drag::kNone;
      ReleaseMouse();
      event.Clear();
      return;
    }
  }
  if (event.kind == EventKind::kMouseDown) {
    const Point local = MakeLocal(event.where);
    if (!Extent().Contains(local)) return;
    // Tested before the move, since the close box lies on the top line too; it covers columns 2 to
    // 4.
    if (local.y == 0 && closable && local.x >= kCloseBoxLeft && local.x < kCloseBoxRight) {
      event.Clear();
      Close();
      return;
    }
    if (local.y == 0 && movable) {
      StartDrag(Drag::kMove, event.where);
      event.Clear();
      return;
    }
    // The grip is two cells wide, the corner and the cell to its left.
    if (resizable && local.x >= Width() - 2 && local.y == Height() - 1) {
      StartDrag(Drag::kResize, event.where);
      event.Clear();
      return;
    }
  }
  Group::HandleEvent(event);
  // The children have had the command first; the window closes only if it comes back uncleared.
  if (event.IsCommand(cmClose)) {
    event.Clear();
    Close();
  }
}

void Window::StartDrag(Drag drag, Point where) {
  drag_ = drag;
  const Point local = MakeLocal(where);
  // A move remembers the distance from the top-left corner, a resize that from the far edges.
  // Taking hold of local column 39 at width 40 gives 1, so the size doesn't jump on the first
  // step.
  grab_ = drag == Drag::kMove ? local : Point{Width() - local.x, Height() - local.y};
  CaptureMouse();
}

void Window::MoveWithin(int x, int y) {
  if (Owner() == nullptr) return;
  // Keep the top line reachable: some of it stays inside the owner.
  const Rect area = Owner()->Extent();
  // At least four columns stay inside: a window 40 wide in an owner 80 wide may have x from -36 to
  // 76.
  x = std::clamp(x, -Width() + 4, area.Width() - 4);
  y = std::clamp(y, 0, std::max(0, area.Height() - 1));
  MoveTo({x, y});
}

void Window::ContinueDrag(Point where) {
  if (Owner() == nullptr) return;
  // Owner coordinates are used because the window's own origin shifts during a move.
  const Point inOwner = Owner()->MakeLocal(where);
  if (drag_ == Drag::kMove) {
    MoveWithin(inOwner.x - grab_.x, inOwner.y - grab_.y);
  } else {
    const Rect& b = Bounds();
    const int width = std::max(minimumSize.x, inOwner.x - b.x1 + grab_.x);
    const int height = std::max(minimumSize.y, inOwner.y - b.y1 + grab_.y);
    SetBounds({b.x1, b.y1, b.x1 + width, b.y1 + height});
  }
}

}  // namespace nvq::ui
