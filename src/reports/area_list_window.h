#pragma once

#include "reports/dump_list_view.h"
#include "universe/sector_store.h"

namespace nvq {

// Two rows per area: "(a) name" and its member sectors.
class AreaListView final : public DumpListView {
 public:
  AreaListView(const ui::Rect& bounds, ui::ScrollBar* vertical, const SectorStore& store);

 protected:
  std::span<const ListRow> BuildRows(long p) override;

 private:
  const SectorStore& store_;
  AreaListPage rows_;
};

// "List of known areas": a non-modal window over the areas, without heading or list frame. Its
// scroll range is taken from the area count when it was opened.
class AreaListWindow final : public ui::Dialog {
 public:
  explicit AreaListWindow(const SectorStore& store);
};

}  // namespace nvq
