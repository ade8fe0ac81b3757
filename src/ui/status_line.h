#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "ui/commands.h"
#include "ui/keys.h"
#include "ui/view.h"

namespace nvq::ui {

// One item of the status line: its text (hot part between tildes) and the key and command it
// stands for. An item without text is a key binding only.
struct StatusItem {
  std::string text;
  Key key = 0;
  Command command = 0;
};

// The items shown while the help context lies in minContext..maxContext.
struct StatusDef {
  std::uint16_t minContext = 0;
  std::uint16_t maxContext = 0xFFFF;
  std::vector<StatusItem> items;
};

// The bottom line of the screen. Each item is drawn as its text with one blank either side;
// pressing its key, or clicking it, posts its command.
class StatusLine : public View {
 public:
  StatusLine(const Rect& bounds, std::vector<StatusDef> defs);

  const std::vector<StatusDef>& Defs() const { return defs_; }
  std::uint16_t helpContext = 0;
  // The items in force for helpContext.
  const std::vector<StatusItem>& Items() const;

  void Draw(Canvas& canvas) override;
  void HandleEvent(Event& event) override;

 private:
  // An item with a text, where it stands on the line; only the items that fit are placed.
  struct PlacedItem {
    int index;
    int x;
    int width;
  };
  std::vector<PlacedItem> PlacedItems() const;
  int ItemAt(int column) const;

  std::vector<StatusDef> defs_;
  int pressed_ = -1;   // the item drawn pressed
  int downItem_ = -1;  // the item the mouse went down on
  bool tracking_ = false;
};

}  // namespace nvq::ui
