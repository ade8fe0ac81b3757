#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "ui/view.h"

namespace nvq::ui {

// A view made of other views. Children are kept in insertion order, which is the order of
// select-next (Tab), and in z-order, the last inserted in front. A child is either owned (inserted
// as a unique_ptr, destroyed with the group) or borrowed (inserted by reference; it removes
// itself when it is destroyed).
class Group : public View {
 public:
  explicit Group(const Rect& bounds);
  ~Group() override;

  // Inserts an owned child in front of the others; a selectable child becomes current.
  template <typename V>
  V* Insert(std::unique_ptr<V> view) {
    V* raw = view.get();
    InsertOwned(std::unique_ptr<View>(std::move(view)));
    return raw;
  }
  void InsertView(View& view);
  // Takes the child out; returns it when the group owned it, else null.
  std::unique_ptr<View> Remove(View& view);

  const std::vector<View*>& Children() const { return children_; }
  const std::vector<View*>& ZOrder() const { return zOrder_; }
  View* Current() const { return current_; }
  void SetCurrent(View* view);
  // Moves the focus to the next (or previous) selectable child in insertion order, wrapping.
  void SelectNext(bool backwards);
  void BringToFront(View& view);
  // The front-most visible child at a cell relative to this group.
  View* ChildAt(Point local) const;
  // Every view inside this group, depth first, in insertion order.
  void ForEachDescendant(const std::function<void(View&)>& visit);

  // Draws the children from back to front, with their frames and shadows.
  void Draw(Canvas& canvas) override;
  void HandleEvent(Event& event) override;
  // Valid when every child is, asked in insertion order.
  bool Valid(Command command) override;
  void SetBounds(const Rect& bounds) override;
  void RecordHistory() override;
  void SelectionChanged(bool selected) override;

 protected:
  void DrawChildren(Canvas& canvas);

 private:
  void InsertOwned(std::unique_ptr<View> view);
  void Attach(View& view);
  void SelectFrontMost();

  std::vector<View*> children_;
  std::vector<View*> zOrder_;
  std::vector<std::unique_ptr<View>> owned_;
  View* current_ = nullptr;
};

}  // namespace nvq::ui
