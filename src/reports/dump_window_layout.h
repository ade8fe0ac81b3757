#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "base/view_bounds.h"
#include "universe/sector_store.h"

namespace nvq {

// Palette entries the list views write their rows in.
inline constexpr std::uint8_t kListTextColour = 1;
inline constexpr std::uint8_t kUnexploredSectorColour = 6;

// SectorListView's own palette: its twelve entries stand for these entries of the enclosing
// dialog's palette, so that its entry 6 gives unexplored sectors a colour of their own.
inline constexpr std::array<std::uint8_t, 12> kSectorListPalette = {
    0x06, 0x07, 0x0A, 0x0B, 0x0C, 0x0D, 0x0E, 0x0F, 0x10, 0x11, 0x12, 0x13};

// How one of the three dump windows is put together. The window is built in this order: the
// dialog with its title, the heading (if any), the standard vertical scroll bar, the list view
// (growing with the right and bottom edges), its scroll limit, its frame (if framed).
struct DumpWindowLayout {
  std::string_view title;
  ViewBounds window;         // relative to the desktop
  std::string_view heading;  // empty: the window has no heading
  ViewBounds headingBounds;  // relative to the window
  ViewBounds list;           // the list view, relative to the window
  ViewBounds frame;          // the list rectangle grown by one cell on every side
  bool framed = false;       // whether the frame is drawn around the list view
  int entriesPerPage = 0;    // entries drawn by one Draw
  int rowsPerEntry = 0;
  int rowLength = 0;     // characters of each row text as Draw builds it
  int scrollLimitX = 0;  // never used: there is no horizontal scroll bar
  constexpr int VisibleColumns() const { return list.Width(); }
  constexpr int ViewRows() const { return list.Height(); }
};

inline constexpr DumpWindowLayout kSectorListLayout{
    .title = "List of sectors",
    .window = {3, 0, 46, 22},
    .heading = "Prt Sector Warps",
    .headingBounds = {1, 1, 23, 2},
    .list = {1, 3, 42, 21},
    .frame = {0, 2, 43, 22},
    .framed = true,
    .entriesPerPage = 18,
    .rowsPerEntry = 1,
    .rowLength = 41,
    .scrollLimitX = 40,
};

// The same for a universe of five-digit sectors: every column a digit wider, the window with it.
inline constexpr DumpWindowLayout kWideSectorListLayout{
    .title = "List of sectors",
    .window = {3, 0, 53, 22},
    .heading = "Prt Sector Warps",
    .headingBounds = {1, 1, 23, 2},
    .list = {1, 3, 49, 21},
    .frame = {0, 2, 50, 22},
    .framed = true,
    .entriesPerPage = 18,
    .rowsPerEntry = 1,
    .rowLength = 48,
    .scrollLimitX = 47,
};

inline constexpr DumpWindowLayout kPortListLayout{
    .title = "List of known ports",
    .window = {6, 1, 49, 23},
    .heading = "Sector   Fuel Ore   Organics   Equipment",
    .headingBounds = {1, 1, 41, 2},
    .list = {1, 3, 42, 21},
    .frame = {0, 2, 43, 22},
    .framed = true,
    .entriesPerPage = 18,
    .rowsPerEntry = 1,
    .rowLength = 42,
    .scrollLimitX = 42,
};

inline constexpr DumpWindowLayout kAreaListLayout{
    .title = "List of known areas",
    .window = {2, 0, 76, 22},
    .heading = "",
    .headingBounds = {},
    .list = {3, 1, 71, 21},
    .frame = {2, 0, 72, 22},
    .framed = false,
    .entriesPerPage = 10,
    .rowsPerEntry = 2,
    .rowLength = 70,
    .scrollLimitX = 70,
};

constexpr bool ListFitsItsWindow(const DumpWindowLayout& layout) {
  const ViewBounds& l = layout.list;
  const ViewBounds& f = layout.frame;
  return l.Height() == layout.entriesPerPage * layout.rowsPerEntry && f.x1 == l.x1 - 1 &&
         f.y1 == l.y1 - 1 && f.x2 == l.x2 + 1 && f.y2 == l.y2 + 1;
}
static_assert(ListFitsItsWindow(kSectorListLayout));
static_assert(ListFitsItsWindow(kWideSectorListLayout));
static_assert(ListFitsItsWindow(kPortListLayout));

// The sector list's layout for the universe: the wide one only where sector numbers have more
// than four digits.
inline const DumpWindowLayout& SectorListLayoutFor(const SectorStore& store) {
  return store.SectorCount() > 9999 ? kWideSectorListLayout : kSectorListLayout;
}
static_assert(ListFitsItsWindow(kAreaListLayout));

// Vertical scroll limits, taken from the counts once when a window is opened. They let the
// last page show the last entries; the area limit counts entries although a page shows 20 rows.
inline ScrollLimit SectorListScrollLimit(const SectorStore& store) {
  return {SectorListLayoutFor(store).scrollLimitX, store.SectorCount()};
}
inline ScrollLimit PortListScrollLimit(const SectorStore& store) {
  return {kPortListLayout.scrollLimitX, store.PortCount()};
}
inline ScrollLimit AreaListScrollLimit(const SectorStore& store) {
  return {kAreaListLayout.scrollLimitX, store.AreaCount() + kAreaListLayout.entriesPerPage};
}

}  // namespace nvq
