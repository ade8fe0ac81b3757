/*
 * Draws a push button and turns mouse and key input into its command. A mouse press captures the
 * mouse, moves track whether the pointer is still over the button, and the release decides whether
 * Press posts the command. Keys take effect at once.
 */
#include "ui/button.h"

namespace nvq::ui {
namespace {
constexpr std::uint8_t kShadowRight = 0xDC;
constexpr std::uint8_t kShadowBelow = 0xDF;

bool IsHotLetterKey(Key key, std::uint8_t hot) {
  if (hot == 0) return false;
  if (key == AltKeyOfLetter(hot)) return true;
  // HotLetter returns upper case, so adding 32 also accepts the small letter: 'P' is 80 and 'p' is
  // 112.
  return IsCharacterKey(key) && (key == hot || (hot >= 'A' && hot <= 'Z' && key == hot + 32u));
}
}  // namespace

Button::Button(const Rect& bounds, std::string title, Command command, unsigned flags)
    : View(bounds), title_(std::move(title)), command_(command), flags_(flags) {
  SetSelectable(true);
  postProcess = true;
}

void Button::Press() {
  PostCommand(command_);
}

void Button::Draw(Canvas& canvas) {
  const Palette& p = GetPalette();
  canvas.Fill(' ', p.background);
  const Attr face = IsFocused() ? p.buttonSelected : IsDefault() ? p.buttonDefault : p.buttonNormal;
  const bool down = held_ && pressedIn_;
  // The last column and row are kept for the shadow. A held button moves its face one column right
  // into that space and draws no shadow.
  const int faceWidth = Width() - 1;
  const int faceHeight = Height() > 1 ? Height() - 1 : 1;
  const int left = down ? 1 : 0;
  canvas.Fill({left, 0, left + faceWidth, faceHeight}, ' ', face);
  const int titleWidth = HotTextWidth(title_);
  // In a button 10 wide the face is 9, so a title of width 2 starts at (9 - 2 + 1) / 2 = 4.
  const int x = (flags_ & kLeftJust) ? left + 1 : left + (faceWidth - titleWidth + 1) / 2;
  // Keeps the face's background and takes only the foreground from the shortcut colour.
  const Attr hot = static_cast<Attr>((face & 0xF0) | (p.buttonShortcut & 0x0F));
  canvas.HotText(x, (faceHeight - 1) / 2, title_, face, hot);
  if (!down && Height() > 1) {
    for (int y = 0; y < faceHeight; ++y) {
      canvas.Put(faceWidth, y, y == 0 ? kShadowRight : 0xDB, p.buttonShadow);
    }
    for (int col = 1; col <= faceWidth; ++col)
      canvas.Put(col, faceHeight, kShadowBelow, p.buttonShadow);
  }
}

void Button::HandleEvent(Event& event) {
  switch (event.kind) {
    case EventKind::kMouseDown:
      held_ = true;
      pressedIn_ = true;
      // Without the capture, a release outside the button would not arrive here and it would stay
      // held.
      CaptureMouse();
      Invalidate();
      event.Clear();
      return;
    case EventKind::kMouseMove:
      if (held_) {
        const bool inside = ContainsGlobal(event.where);
        if (inside != pressedIn_) Invalidate();
        pressedIn_ = inside;
        event.Clear();
      }
      return;
    case EventKind::kMouseUp:
      if (held_) {
        const bool inside = ContainsGlobal(event.where);
        held_ = false;
        ReleaseMouse();
        Invalidate();
        event.Clear();
        // Releasing outside cancels the press.
        if (inside) Press();
      }
      return;
    case EventKind::kKey: {
      // Enter and Space need the selection, even on a default button; the hot letter does not.
      const bool focusedKey = IsSelected() && (event.key == kKeyEnter || event.key == ' ');
      if (focusedKey || IsHotLetterKey(event.key, HotLetter(title_))) {
        event.Clear();
        Press();
      }
      return;
    }
    default:
      return;
  }
}

}  // namespace nvq::ui
