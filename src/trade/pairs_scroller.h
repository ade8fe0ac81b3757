#pragma once

#include "ui/scroller.h"
#include "universe/sector_store.h"

namespace nvq {

// The rows of the paired-ports list: the store's text lines from the scroll position on, in the
// scroller's normal colour. It grows with its window to the right and downwards.
class TPairsScroller : public ui::Scroller {
 public:
  TPairsScroller(const ui::Rect& bounds, ui::ScrollBar* vertical, SectorStore& store);

  void Draw(ui::Canvas& canvas) override;

 private:
  SectorStore& store_;
};

}  // namespace nvq
