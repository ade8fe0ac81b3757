#pragma once

#include "reports/dump_list_view.h"
#include "universe/sector_store.h"

namespace nvq {

// One row per port record, in record order: its sector and the amount and percentage of each
// product.
class PortListView final : public DumpListView {
 public:
  PortListView(const ui::Rect& bounds, ui::ScrollBar* vertical, SectorStore& store);

 protected:
  std::span<const ListRow> BuildRows(long p) override;

 private:
  SectorStore& store_;
  PortListPage rows_;
};

// "List of known ports": a non-modal window over the port records. Its scroll range is the port
// count when it was opened.
class PortListWindow final : public ui::Dialog {
 public:
  explicit PortListWindow(SectorStore& store);
};

}  // namespace nvq
