/*
 * Builds the scrolling list of sectors and the window around it, where the user can also jump to a
 * sector by typing its number. The view fetches a page of rows for a scroll position and picks the
 * colour of each row. The window looks at key presses before the dialog does, collects digits in
 * typed_, and on Enter turns the number into a scroll position for the view.
 */
#include "reports/sector_list_window.h"

#include <string>

#include "ui/view_bounds_rect.h"
#include "universe/text_helpers.h"

namespace nvq {
namespace {
constexpr const char* kSectorListHelp =
    "List of sectors\n"
    "\n"
    "Prt  the class of the sector's port: for Fuel Ore, Organics and\n"
    "     Equipment in turn, B the port buys, S it sells\n"
    "Sector  the sector's number; Warps  the sectors its warps lead to\n"
    "Grey rows: unexplored sectors (no display of them has been evaluated)\n"
    "\n"
    "digits, Enter  go to that sector (Backspace, Esc take them back)\n"
    "Up, Down, PgUp, PgDn  scroll\n"
    "Home, End  the first and the last entry\n"
    "Alt+1..9  another window, Ctrl+F5  move this one\n"
    "Esc, Alt+F3  close\n";
}  // namespace

SectorListView::SectorListView(const ui::Rect& bounds, ui::ScrollBar* vertical, SectorStore& store)
    : DumpListView(bounds, vertical), store_(store) {}

std::span<const ListRow> SectorListView::BuildRows(long p) {
  // The returned span points into rows_, so it holds only until the next call replaces the page.
  rows_ = SectorListPageRows(store_, p);
  return rows_;
}

ui::Attr SectorListView::RowAttr(std::uint8_t colour) const {
  const ui::Palette& palette = GetPalette();
  return colour == kUnexploredSectorColour ? palette.scrollerDim : palette.scrollerNormal;
}

SectorListWindow::SectorListWindow(SectorStore& store)
    : ui::Dialog(ui::ToRect(SectorListLayoutFor(store).window),
                 std::string(SectorListLayoutFor(store).title)),
      mostDigits_(static_cast<std::size_t>(SectorDigits(store.SectorCount()))) {
  help = kSectorListHelp;
  const DumpWindowLayout& layout = SectorListLayoutFor(store);
  ui::ScrollBar* bar = InsertDumpHeadingAndBar(*this, layout);
  auto list = std::make_unique<SectorListView>(ui::ToRect(layout.list), bar, store);
  // Taken before the move below empties the unique_ptr; the window needs it later for scrolling.
  list_ = list.get();
  InsertDumpList(*this, layout, std::move(list), SectorListScrollLimit(store));
}

void SectorListWindow::Draw(ui::Canvas& canvas) {
  ui::Dialog::Draw(canvas);
  if (!typed_.empty()) {
    canvas.Text(2, Height() - 1, " Go to sector " + typed_ + " ", GetPalette().frameIcon);
  }
}

void SectorListWindow::HandleEvent(ui::Event& event) {
  if (event.kind == ui::EventKind::kKey && IsFocused()) {
    const ui::Key key = event.key;
    if (key >= '0' && key <= '9') {
      // With a leading zero refused, a non-empty typed_ is at least 1. A refused digit is still
      // consumed.
      if (typed_.size() < mostDigits_ && !(typed_.empty() && key == '0')) {
        typed_ += static_cast<char>(key);
      }
      Invalidate();
      event.Clear();
      return;
    }
    // With nothing typed, Backspace, Esc and Enter go on to the dialog.
    if (!typed_.empty() && (key == ui::kKeyBackspace || key == ui::kKeyEsc)) {
      if (key == ui::kKeyBackspace) {
        typed_.pop_back();
      } else {
        typed_.clear();
      }
      Invalidate();
      event.Clear();
      return;
    }
    if (!typed_.empty() && key == ui::kKeyEnter) {
      // Scroll positions count from 0, sectors from 1: typing 120 scrolls to 119.
      list_->ScrollTo(0, std::stoi(typed_) - 1);
      typed_.clear();
      Invalidate();
      event.Clear();
      return;
    }
  }
  ui::Dialog::HandleEvent(event);
}

}  // namespace nvq
