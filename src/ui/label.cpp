/*
 * Draws a caption for another view and selects that view on a click or on the caption's hot
 * letter.
 */
#include "ui/label.h"

namespace nvq::ui {

Label::Label(const Rect& bounds, std::string text, View* link)
    : View(bounds), text_(std::move(text)), link_(link) {
  postProcess = true;
}

void Label::Draw(Canvas& canvas) {
  const Palette& p = GetPalette();
  // The label lights up with the focus of its linked view, not its own.
  const bool lit = link_ != nullptr && link_->IsFocused();
  const Attr attr = lit ? p.labelSelected : p.labelNormal;
  canvas.Fill(' ', attr);
  canvas.HotText(1, 0, text_, attr, p.labelShortcut);
}

void Label::HandleEvent(Event& event) {
  if (link_ == nullptr) return;
  if (event.kind == EventKind::kMouseDown) {
    link_->Select();
    event.Clear();
    return;
  }
  if (event.kind != EventKind::kKey) return;
  const std::uint8_t hot = HotLetter(text_);
  if (hot == 0) return;
  // An upper-case hot letter also takes its lower-case key, 32 higher: 'O' is 0x4F and 'o' is
  // 0x6F.
  const bool plain = IsCharacterKey(event.key) &&
                     (event.key == hot || (hot >= 'A' && hot <= 'Z' && event.key == hot + 32u));
  if (event.key == AltKeyOfLetter(hot) || plain) {
    link_->Select();
    event.Clear();
  }
}

}  // namespace nvq::ui
