/*
 * Keeps the children of a view and passes drawing, events, validation and resizing on to them.
 * children_ holds them in insertion order, which SelectNext follows; zOrder_ runs from back to
 * front for drawing and mouse hits; owned_ has just those the group must destroy. current_ is the
 * child with the keyboard, and inserting, clicking and SelectNext move it through SetCurrent,
 * which tells both views concerned. Attach and Remove keep the lists and the child's owner_ in
 * step.
 */
#include "ui/group.h"

#include <algorithm>

#include "ui/application.h"

namespace nvq::ui {

Group::Group(const Rect& bounds) : View(bounds) {}

// Owner links are cut and the lists emptied before a child is destroyed, so its destructor finds
// no owner to call back. Views added by InsertView are merely let go, as the group does not own
// them.
Group::~Group() {
  for (View* child : children_) child->owner_ = nullptr;
  current_ = nullptr;
  children_.clear();
  zOrder_.clear();
  // Destroy the owned children front to back; none of them reaches back into this group.
  while (!owned_.empty()) owned_.pop_back();
}

void Group::InsertOwned(std::unique_ptr<View> view) {
  View& ref = *view;
  owned_.push_back(std::move(view));
  Attach(ref);
}

void Group::InsertView(View& view) {
  Attach(view);
}

void Group::Attach(View& view) {
  if (view.owner_ != nullptr) view.owner_->Remove(view);
  view.owner_ = this;
  view.endState_.reset();
  children_.push_back(&view);
  zOrder_.push_back(&view);
  // A new selectable view takes over as current, so the last one inserted keeps the focus unless
  // the caller selects another.
  if (view.IsSelectable() && view.IsVisible()) SetCurrent(&view);
  view.Invalidate();
}

std::unique_ptr<View> Group::Remove(View& view) {
  auto it = std::find(children_.begin(), children_.end(), &view);
  if (it == children_.end()) return nullptr;
  Invalidate();
  if (Application* app = App()) app->ForgetView(view);
  children_.erase(it);
  zOrder_.erase(std::find(zOrder_.begin(), zOrder_.end(), &view));
  const bool wasCurrent = current_ == &view;
  if (wasCurrent) current_ = nullptr;
  view.owner_ = nullptr;
  // The view is out of both lists by now, so SelectFrontMost cannot pick it again. The topmost
  // selectable view left takes over, or current_ stays null.
  if (wasCurrent) {
    view.SelectionChanged(false);
    SelectFrontMost();
  }
  auto owned = std::find_if(owned_.begin(), owned_.end(),
                            [&](const std::unique_ptr<View>& p) { return p.get() == &view; });
  if (owned == owned_.end()) return nullptr;
  std::unique_ptr<View> result = std::move(*owned);
  owned_.erase(owned);
  return result;
}

void Group::SelectFrontMost() {
  for (auto it = zOrder_.rbegin(); it != zOrder_.rend(); ++it) {
    if ((*it)->IsSelectable() && (*it)->IsVisible()) {
      SetCurrent(*it);
      return;
    }
  }
}

void Group::SetCurrent(View* view) {
  if (view == current_) return;
  View* old = current_;
  current_ = view;
  if (old != nullptr) old->SelectionChanged(false);
  if (view != nullptr) {
    if (view->topSelect) BringToFront(*view);
    view->SelectionChanged(true);
  }
  Invalidate();
}

void Group::SelectNext(bool backwards) {
  if (children_.empty()) return;
  const int count = static_cast<int>(children_.size());
  int index = -1;
  for (int i = 0; i < count; ++i) {
    if (children_[static_cast<std::size_t>(i)] == current_) index = i;
  }
  if (index < 0) index = backwards ? 0 : count - 1;
  for (int step = 1; step <= count; ++step) {
    // Adding count before the second % keeps the index from going negative: with 4 children, index
    // 0 and one step backwards, -1 % 4 is -1 and (-1 + 4) % 4 is 3.
    const int i = ((index + (backwards ? -step : step)) % count + count) % count;
    View* candidate = children_[static_cast<std::size_t>(i)];
    if (candidate->IsSelectable() && candidate->IsVisible()) {
      SetCurrent(candidate);
      return;
    }
  }
}

void Group::BringToFront(View& view) {
  auto it = std::find(zOrder_.begin(), zOrder_.end(), &view);
  if (it == zOrder_.end() || it + 1 == zOrder_.end()) return;
  zOrder_.erase(it);
  zOrder_.push_back(&view);
  Invalidate();
}

View* Group::ChildAt(Point local) const {
  for (auto it = zOrder_.rbegin(); it != zOrder_.rend(); ++it) {
    if ((*it)->IsVisible() && (*it)->Bounds().Contains(local)) return *it;
  }
  return nullptr;
}

void Group::ForEachDescendant(const std::function<void(View&)>& visit) {
  for (View* child : children_) {
    visit(*child);
    if (auto* group = dynamic_cast<Group*>(child)) group->ForEachDescendant(visit);
  }
}

void Group::Draw(Canvas& canvas) {
  DrawChildren(canvas);
}

void Group::DrawChildren(Canvas& canvas) {
  const Attr shadowAttr = AppColours::Classic().shadow;
  for (View* child : zOrder_) {
    if (!child->IsVisible()) continue;
    const Rect& b = child->Bounds();
    if (child->framed) canvas.Frame(b.Grown(1, 1), FrameStyle::kSingle, GetPalette().framePassive);
    Canvas sub = canvas.Sub(b);
    child->Draw(sub);
    if (child->shadow) {
      // The shadow falls two columns to the right and one row below: bounds (10, 5, 20, 8) repaint
      // columns 20 and 21 in rows 6 to 8, then row 8 from column 12 to 19.
      for (int y = b.y1 + 1; y <= b.y2; ++y) {
        canvas.Paint(b.x2, y, shadowAttr);
        canvas.Paint(b.x2 + 1, y, shadowAttr);
      }
      for (int x = b.x1 + 2; x < b.x2; ++x) canvas.Paint(x, b.y2, shadowAttr);
    }
  }
}

// Keys are offered in three rounds, to preProcess children, the current child and postProcess
// children, until one clears the event. Mouse events go to the topmost child under the pointer,
// commands to the current child, and idle and resize events are not passed on here.
void Group::HandleEvent(Event& event) {
  switch (event.kind) {
    case EventKind::kKey: {
      // Copies: a handler may insert or remove children.
      const std::vector<View*> children = children_;
      for (View* child : children) {
        if (event.kind == EventKind::kNothing) return;
        if (child->preProcess && child->IsVisible() && child != current_) child->HandleEvent(event);
      }
      if (event.kind == EventKind::kNothing) return;
      if (current_ != nullptr) current_->HandleEvent(event);
      for (View* child : children) {
        if (event.kind == EventKind::kNothing) return;
        if (child->postProcess && child->IsVisible() && child != current_ &&
            std::find(children_.begin(), children_.end(), child) != children_.end()) {
          child->HandleEvent(event);
        }
      }
      return;
    }
    case EventKind::kMouseDown:
    case EventKind::kMouseUp:
    case EventKind::kMouseMove:
    case EventKind::kWheel: {
      View* target = ChildAt(MakeLocal(event.where));
      if (target == nullptr) return;
      if (event.kind == EventKind::kMouseDown && target->IsSelectable() && target != current_) {
        SetCurrent(target);
      }
      target->HandleEvent(event);
      return;
    }
    case EventKind::kCommand:
      if (current_ != nullptr) current_->HandleEvent(event);
      return;
    default:
      return;
  }
}

// Stops at the first child that refuses, so those after it are not asked.
bool Group::Valid(Command command) {
  const std::vector<View*> children = children_;
  for (View* child : children) {
    if (!child->Valid(command)) return false;
  }
  return true;
}

// Children follow by growMode: when the group gets 10 columns wider, kGrowHiX alone widens a child
// by 10, while kGrowLoX with it moves the child by 10 at the same width. The differences are taken
// before View::SetBounds replaces the old size.
void Group::SetBounds(const Rect& bounds) {
  const int dx = bounds.Width() - Width();
  const int dy = bounds.Height() - Height();
  View::SetBounds(bounds);
  if (dx == 0 && dy == 0) return;
  for (View* child : children_) {
    Rect r = child->Bounds();
    if (child->growMode & kGrowLoX) r.x1 += dx;
    if (child->growMode & kGrowHiX) r.x2 += dx;
    if (child->growMode & kGrowLoY) r.y1 += dy;
    if (child->growMode & kGrowHiY) r.y2 += dy;
    child->SetBounds(r);
  }
}

void Group::RecordHistory() {
  for (View* child : children_) child->RecordHistory();
}

// Passed down the chain of current children, so that the innermost control learns when a group
// around it gains or loses the selection.
void Group::SelectionChanged(bool selected) {
  View::SelectionChanged(selected);
  if (current_ != nullptr) current_->SelectionChanged(selected);
}

}  // namespace nvq::ui
