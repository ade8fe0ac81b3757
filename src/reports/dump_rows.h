#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "reports/dump_window_layout.h"
#include "universe/sector_store.h"

namespace nvq {

// One row of a list view: its text, written from column 0, and the view's palette entry for it.
struct ListRow {
  std::string text;
  std::uint8_t colour = kListTextColour;
};

inline constexpr int kSectorListPageRows = kSectorListLayout.entriesPerPage;
inline constexpr int kPortListPageRows = kPortListLayout.entriesPerPage;
inline constexpr int kAreaListPageRows =
    kAreaListLayout.entriesPerPage * kAreaListLayout.rowsPerEntry;

using SectorListPage = std::array<ListRow, kSectorListPageRows>;
using PortListPage = std::array<ListRow, kPortListPageRows>;
using AreaListPage = std::array<ListRow, kAreaListPageRows>;
using AreaListEntry = std::array<ListRow, 2>;

// The rows are read from the store each time, through caller-side copies, so that a view may
// draw them at any moment without disturbing CurSector or CurPort. A window opened before a
// smaller universe was loaded keeps its scroll range: entries beyond the current counts come
// back as blank rows and are never looked up.

// Sector n: its number, its known warps in slot order and, for a sector with a port, the port's
// class at the right end; colour 6 while the sector is unexplored.
ListRow SectorListRow(SectorStore& store, long n);
// The rows SectorListView draws at scroll position p: sectors p + 1 .. p + 18.
SectorListPage SectorListPageRows(SectorStore& store, long p);

// Port record k: its sector and the amount and percentage of each of the three products.
ListRow PortListRow(SectorStore& store, long k);
// The rows PortListView draws at scroll position p: ports p + 1 .. p + 18.
PortListPage PortListPageRows(SectorStore& store, long p);

// Area a: "(a) name" and a second row of its member sectors.
AreaListEntry AreaListEntryRows(const SectorStore& store, long a);
// The rows AreaListView draws at scroll position p: areas p + 1 .. p + 10, two rows each.
AreaListPage AreaListPageRows(const SectorStore& store, long p);

}  // namespace nvq
