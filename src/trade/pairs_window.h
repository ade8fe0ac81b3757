#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "base/view_bounds.h"
#include "trade/pair_lines.h"
#include "universe/sector_store.h"

namespace nvq {

// The window of paired ports: a dialog titled with the pairing's text, over the text lines that
// BuildPairLines stored.
namespace pairs_window {
inline constexpr ViewBounds kBounds{2, 0, 77, 22};
inline constexpr ViewBounds kOkButton{63, 2, 73, 4};  // default button
inline constexpr std::string_view kOkText = "~O~k";
inline constexpr ViewBounds kPrintButton{63, 4, 73, 6};
inline constexpr std::string_view kPrintText = "~P~rint";
inline constexpr std::uint16_t kCmPrintPairs = 10002;
// The scroller fills (1,0,63,22) less one on every side and grows with the window to the right
// and downwards. It has the window's vertical scroll bar, which also takes the keyboard, and no
// horizontal one; its limit is kPairLineLength columns by the number of pairs.
inline constexpr ViewBounds kScroller{2, 1, 62, 21};
inline constexpr int kScrollerRows = 20;
}  // namespace pairs_window

// The text of row (0-based) of the scroller scrolled down by offset rows: text line
// row + 1 + offset, loaded into LineBuffer.
inline const std::string& PairsScrollerLine(SectorStore& store, int row, int offset) {
  store.GetTextLine(row + 1 + offset);
  return store.LineBuffer;
}

}  // namespace nvq
