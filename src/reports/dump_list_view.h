#pragma once

#include <cstdint>
#include <memory>
#include <span>

#include "reports/dump_rows.h"
#include "reports/dump_window_layout.h"
#include "ui/dialog.h"
#include "ui/scroller.h"

namespace nvq {

// What the three list views of the dump windows share: every Draw builds the rows of the page
// at the vertical scroll position afresh from the store and writes them from column 0, so an
// open window follows changes to the universe. The horizontal position is never used.
class DumpListView : public ui::Scroller {
 public:
  DumpListView(const ui::Rect& bounds, ui::ScrollBar* vertical);

  void Draw(ui::Canvas& canvas) override;

 protected:
  // Rebuilds the view's own rows for scroll position p and returns them, top row first.
  virtual std::span<const ListRow> BuildRows(long p) = 0;
  // The screen attribute of a row written in the given entry of the view's palette. The
  // standard one has a single text colour.
  virtual ui::Attr RowAttr(std::uint8_t colour) const;
};

// Puts a dump window's heading (if it has one) and its standard vertical scroll bar, which also
// takes the arrow and page keys, into window; returns the bar for the list view.
ui::ScrollBar* InsertDumpHeadingAndBar(ui::Dialog& window, const DumpWindowLayout& layout);
// Gives the list view its grow mode, its scroll limit (fixed from now on) and its frame as the
// layout says, and inserts it into window.
void InsertDumpList(ui::Dialog& window, const DumpWindowLayout& layout,
                    std::unique_ptr<DumpListView> list, ScrollLimit limit);

}  // namespace nvq
