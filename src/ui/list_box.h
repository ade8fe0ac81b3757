#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ui/view.h"

namespace nvq::ui {

class ScrollBar;

// A single column of texts with a current item. Up, Down, PageUp, PageDown, Home, End and the
// wheel move it, a typed letter jumps to the next item starting with it, a click makes the item
// under the mouse current; Enter or a double click chooses it.
class ListBox : public View {
 public:
  ListBox(const Rect& bounds, ScrollBar* vertical);

  void SetItems(std::vector<std::string> items);
  const std::vector<std::string>& Items() const { return items_; }
  int CurrentItem() const { return current_; }  // -1 when the list is empty
  void SetCurrentItem(int item);
  int TopItem() const { return top_; }

  std::function<void(int)> onCurrentChanged;
  std::function<void(int)> onChoose;

  void Draw(Canvas& canvas) override;
  void HandleEvent(Event& event) override;
  void SetBounds(const Rect& bounds) override;

 private:
  void UpdateBar();
  void KeepCurrentVisible();
  int JumpTarget(std::uint8_t letter) const;

  ScrollBar* vertical_;
  std::vector<std::string> items_;
  int current_ = -1;
  int top_ = 0;
  std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

}  // namespace nvq::ui
