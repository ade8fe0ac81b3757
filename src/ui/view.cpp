/*
 * Supplies the default behaviour of a view: geometry, state and requests to the application.
 * Bounds are relative to the owner, so screen positions, focus and the application are found by
 * climbing the owner chain. Requests such as redrawing or capturing the mouse do nothing while the
 * view is not attached to an application.
 */
#include "ui/view.h"

#include "ui/application.h"
#include "ui/group.h"

namespace nvq::ui {

View::View(const Rect& bounds) : bounds_(bounds) {}

View::~View() {
  if (owner_ != nullptr) owner_->Remove(*this);
}

void View::SetBounds(const Rect& bounds) {
  if (bounds == bounds_) return;
  Invalidate();
  bounds_ = bounds;
}

void View::MoveTo(Point topLeft) {
  SetBounds(bounds_.Moved(topLeft.x - bounds_.x1, topLeft.y - bounds_.y1));
}

// Adds the origin of the view and of its owners: local (1, 1) in a view at (3, 2) inside a window
// at (10, 5), with the root at (0, 0), gives (14, 8).
Point View::MakeGlobal(Point local) const {
  Point p{local.x + bounds_.x1, local.y + bounds_.y1};
  for (const View* v = owner_; v != nullptr; v = v->owner_) {
    p.x += v->bounds_.x1;
    p.y += v->bounds_.y1;
  }
  return p;
}

Point View::MakeLocal(Point global) const {
  const Point origin = MakeGlobal({0, 0});
  return {global.x - origin.x, global.y - origin.y};
}

bool View::ContainsGlobal(Point global) const {
  return visible_ && Extent().Contains(MakeLocal(global));
}

Application* View::App() const {
  const View* v = this;
  while (v->owner_ != nullptr) v = v->owner_;
  // AsApplication is not const, hence the cast. A detached tree ends in a root that is no
  // application, which gives null.
  return const_cast<View*>(v)->AsApplication();
}

void View::SetVisible(bool visible) {
  if (visible == visible_) return;
  Invalidate();
  visible_ = visible;
}

bool View::IsSelected() const {
  return owner_ != nullptr && owner_->Current() == this;
}

// One owner with another current view breaks the chain, so a selected view in an unselected window
// is not focused.
bool View::IsFocused() const {
  const View* v = this;
  while (v->owner_ != nullptr) {
    if (v->owner_->Current() != v) return false;
    v = v->owner_;
  }
  return const_cast<View*>(v)->AsApplication() != nullptr;
}

void View::Select() {
  if (owner_ != nullptr && selectable_) owner_->SetCurrent(this);
}

bool View::IsModal() const {
  const Application* app = App();
  return app != nullptr && app->ModalView() == this;
}

void View::Draw(Canvas& canvas) {
  canvas.Fill(' ', GetPalette().background);
}

void View::HandleEvent(Event&) {}

bool View::Valid(Command) {
  return true;
}

// The request climbs until it meets the running modal view, so a button deep in a dialog can end
// it. If none is found, nothing happens.
void View::EndModal(Command command) {
  if (IsModal()) {
    endState_ = command;
  } else if (owner_ != nullptr) {
    owner_->EndModal(command);
  }
}

// An owner's palette reaches its children through this climb, unless one overrides it.
const Palette& View::GetPalette() const {
  return owner_ != nullptr ? owner_->GetPalette() : Palette::Gray();
}

void View::SelectionChanged(bool) {
  Invalidate();
}

void View::Invalidate() {
  if (Application* app = App()) app->MarkDirty();
}

void View::PostCommand(Command command) {
  if (Application* app = App()) app->PostCommand(command);
}

void View::CaptureMouse() {
  if (Application* app = App()) app->SetMouseCapture(this);
}

void View::ReleaseMouse() {
  if (Application* app = App()) app->ReleaseMouseCapture(this);
}

}  // namespace nvq::ui
