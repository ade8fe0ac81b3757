#pragma once

#include <cstddef>
#include <string>

#include "trade/pairs_printer.h"
#include "trade/pairs_scroller.h"
#include "ui/dialog.h"
#include "universe/sector_store.h"

namespace nvq {

// The list of paired ports over text lines 1..PairCount of the store, as BuildPairLines left
// them, with "~O~k" to close it and "~P~rint" to hand the list to the printer. Run modally.
class TPairsWindow : public ui::Dialog {
 public:
  // title is the pairing's text; printer must outlive the window.
  TPairsWindow(std::string title, std::size_t count, int pairing, SectorStore& store,
               PairsPrinter& printer);

  const std::size_t PairCount;
  const int Pairing;  // 0..2, see kPairings

  TPairsScroller& Scroller() const { return *scroller_; }

  // Print shows "Printing..." while the print command runs and says why when it fails; the
  // window stays open either way.
  void HandleEvent(ui::Event& event) override;

 private:
  void Print();

  SectorStore& store_;
  PairsPrinter& printer_;
  TPairsScroller* scroller_;
};

}  // namespace nvq
