#pragma once

#include "base/operation_feedback.h"
#include "navigation/tunnel_search.h"
#include "navigation/tunnel_table.h"
#include "ui/dialog.h"
#include "ui/scroller.h"
#include "universe/sector_store.h"

namespace nvq {

// The lines of a tunnel table, cell by cell in their own attributes, from the line at the
// scroll position on.
class TTunnelView final : public ui::Scroller {
 public:
  TTunnelView(const ui::Rect& bounds, ui::ScrollBar* vertical, const TunnelTable& table);

  void Draw(ui::Canvas& canvas) override;

 private:
  const TunnelTable& table_;
};

// "Known Tunnels": searches the universe for tunnels into table, then lists them in a
// non-modal window. The table belongs to the caller and must outlive the window; a later search
// rebuilds it, and this window goes on showing it within the count of its own search.
class TTunnelWindow final : public ui::Dialog {
 public:
  TTunnelWindow(SectorStore& store, TunnelTable& table, const TunnelSearchOptions& options,
                OperationFeedback& feedback);

  // The number of tunnels the search found when this window was opened.
  int TunnelCount() const { return TunnelCount_; }

 private:
  int TunnelCount_ = 0;
};

}  // namespace nvq
