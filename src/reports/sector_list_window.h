#pragma once

#include <string>

#include "reports/dump_list_view.h"
#include "universe/sector_store.h"

namespace nvq {

// One row per sector: its number, its known warps and the class of its port. Unexplored
// sectors are written in the window's dim text colour, which is what its own palette gives
// them.
class SectorListView final : public DumpListView {
 public:
  SectorListView(const ui::Rect& bounds, ui::ScrollBar* vertical, SectorStore& store);

 protected:
  std::span<const ListRow> BuildRows(long p) override;
  ui::Attr RowAttr(std::uint8_t colour) const override;

 private:
  SectorStore& store_;
  SectorListPage rows_;
};

// "List of sectors": a non-modal window over every sector of the universe. Its scroll range is
// the sector count when it was opened. Typing a number and Enter brings that sector to the top;
// the number typed so far shows on the bottom line, Backspace and Esc take it back.
class SectorListWindow final : public ui::Dialog {
 public:
  explicit SectorListWindow(SectorStore& store);

  const std::string& TypedSector() const { return typed_; }
  void Draw(ui::Canvas& canvas) override;
  void HandleEvent(ui::Event& event) override;

 private:
  SectorListView* list_;
  std::size_t mostDigits_;  // of the largest sector number
  std::string typed_;
};

}  // namespace nvq
