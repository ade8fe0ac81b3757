/*
 * Turns sector, port and area records into padded text rows, each with a palette entry for its
 * colour. The page functions take a scroll position p and ask the row functions for the entries
 * from p + 1 on; those check the number against the store before they read a record.
 */
#include "reports/dump_rows.h"

#include "universe/text_helpers.h"

namespace nvq {
namespace {

void PadTo(std::string& text, std::size_t length) {
  // Longer text is left uncut; without the test the unsigned difference would wrap to a huge
  // count.
  if (text.size() < length) text.append(length - text.size(), ' ');
}

ListRow BlankRow(int length) {
  return ListRow{SpaceString(length), kListTextColour};
}

std::string SectorClassColumn(SectorStore& store, long n, const SectorRecord& sector) {
  if (sector.HasPort == 0) return SpaceString(3);
  const std::uint16_t k = store.PortOfSector(n);
  // A sector can have HasPort set and still no port record; its column stays blank, as without a
  // port.
  if (k == 0) return SpaceString(3);
  PortRecord port;
  store.ReadPortInto(port, k);
  return PortClassText(port.Class);
}

// Appends piece to text but lets text grow to at most limit characters.
void AppendCut(std::string& text, const std::string& piece, std::size_t limit) {
  // Keeps the subtraction below from wrapping once text is longer than limit.
  if (text.size() >= limit) return;
  text.append(piece, 0, limit - text.size());
}

// A sector number and the blank before it.
int SectorField(const SectorStore& store) {
  return SectorDigits(store.SectorCount()) + 1;
}

}  // namespace

ListRow SectorListRow(SectorStore& store, long n) {
  const DumpWindowLayout& layout = SectorListLayoutFor(store);
  if (!store.ValidSector(n)) return BlankRow(layout.rowLength);
  SectorRecord sector;
  store.ReadSectorInto(sector, n);
  const int field = SectorField(store);
  std::string text = IntToText(n, field) + "  ";
  for (std::uint16_t warp : CopyOfWarps(sector)) {
    if (warp != 0) text += IntToText(warp, field);
  }
  // Empty warp slots are skipped above, so the text length varies; padding puts the class in the
  // same column on each row. With a field of 5 and six slots that is column 5 * 7 + 3 = 38, and
  // three characters of class make 41.
  PadTo(text, static_cast<std::size_t>(field * (kWarpSlots + 1) + 3));
  text += SectorClassColumn(store, n, sector);
  return ListRow{text, sector.Explored != 0 ? kListTextColour : kUnexploredSectorColour};
}

SectorListPage SectorListPageRows(SectorStore& store, long p) {
  SectorListPage rows;
  for (int r = 1; r <= kSectorListPageRows; ++r) rows[r - 1] = SectorListRow(store, p + r);
  return rows;
}

ListRow PortListRow(SectorStore& store, long k) {
  if (k < 1 || k > store.PortCount()) return BlankRow(kPortListLayout.rowLength);
  PortRecord port;
  store.ReadPortInto(port, k);
  std::string text = IntToText(port.Sector, 5) + "  ";
  for (int c = 0; c < 3; ++c) {
    // Each product takes 6 + 4 + 1 = 11 characters, so the three end at 7 + 33 = 40 and the
    // padding adds the last two of 42.
    text += IntToText(port.Amount[c], 6) + IntToText(port.Percent[c], 4) + "%";
  }
  PadTo(text, static_cast<std::size_t>(kPortListLayout.rowLength));
  return ListRow{text, kListTextColour};
}

PortListPage PortListPageRows(SectorStore& store, long p) {
  PortListPage rows;
  for (int r = 1; r <= kPortListPageRows; ++r) rows[r - 1] = PortListRow(store, p + r);
  return rows;
}

AreaListEntry AreaListEntryRows(const SectorStore& store, long a) {
  const auto length = static_cast<std::size_t>(kAreaListLayout.rowLength);
  std::string title;
  std::string members;
  if (a >= 1 && a <= store.AreaCount()) {
    const AreaRecord& area = store.Areas[static_cast<std::size_t>(a - 1)];
    AppendCut(title, "(" + IntToText(a, 2) + ") " + area.Name.Str(), length);
    AppendCut(members, "  ", length);
    for (std::uint16_t s : CopyOfMembers(area)) {
      if (s != 0) AppendCut(members, IntToText(s, SectorField(store)), length);
    }
  }
  // Done outside the range check, so that an area number out of range yields two full-length blank
  // rows.
  PadTo(title, length);
  PadTo(members, length);
  return {ListRow{title, kListTextColour}, ListRow{members, kListTextColour}};
}

AreaListPage AreaListPageRows(const SectorStore& store, long p) {
  AreaListPage rows;
  for (int r = 1; r <= kAreaListLayout.entriesPerPage; ++r) {
    AreaListEntry entry = AreaListEntryRows(store, p + r);
    // p and r count areas, not rows: the third area of the page, r = 3, fills rows 4 and 5.
    rows[static_cast<std::size_t>(2 * (r - 1))] = std::move(entry[0]);
    rows[static_cast<std::size_t>(2 * (r - 1) + 1)] = std::move(entry[1]);
  }
  return rows;
}

}  // namespace nvq
