#include "capture/log_displays.h"

#include <algorithm>

#include "capture/capture_scanning.h"
#include "capture/capture_store_updates.h"
#include "universe/text_helpers.h"

namespace nvq::detail {
namespace {

constexpr std::string_view kUnexploredMark = " (unexplored)";
constexpr std::string_view kNoArea = "uncharted space";
// "Warps to Sector(s) :" and the blank after it.
constexpr std::size_t kWarpListPrefix = 21;

std::string_view Tail(std::string_view line, std::size_t from) {
  return from < line.size() ? line.substr(from) : std::string_view();
}

// The area text of a sector line is "Name." or "Name (unexplored).".
void FileUnderArea(SectorStore& store, long n, std::string_view area) {
  if (!area.empty()) area.remove_suffix(1);
  if (area.ends_with(kUnexploredMark)) area.remove_suffix(kUnexploredMark.size());
  if (area.empty() || area == kNoArea) return;
  store.AddSectorToArea(n, area);
}

}  // namespace

bool IsTradePrompt(std::string_view line) {
  return line.starts_with("Command") && line.ends_with('P');
}

std::string_view PromptSectorText(std::string_view line) {
  const std::size_t last = line.find_last_of("[]");
  if (last == std::string_view::npos) return {};
  const std::size_t before = last == 0 ? std::string_view::npos : line.find_last_of("[]", last - 1);
  const std::size_t first = before == std::string_view::npos ? 0 : before + 1;
  return line.substr(first, last - first);
}

long EvaluateSectorLine(std::string_view line, SectorStore& store) {
  // The number runs from column 11 to the next blank, the area begins after " in ".
  std::size_t blank = line.find(' ', 10);
  if (blank == std::string_view::npos) blank = line.size();
  const long n = FieldToInt(blank > 10 ? line.substr(10, blank - 10) : std::string_view());
  if (store.ValidSector(n)) {
    store.GetSector(n);
    store.CurSector.Explored = 1;
    store.PutSector(n);
    FileUnderArea(store, n, Tail(line, blank + 4));
  }
  return n;
}

// The digit after "Class " becomes the port's class.
void EvaluatePortLine(std::string_view line, SectorStore& store, long n) {
  if (!store.ValidSector(n)) return;
  const std::size_t p = line.find("Class", 9);
  if (p == std::string_view::npos) return;
  const std::uint16_t k = FindOrAddPort(store, n);
  if (k == 0) return;
  store.GetPort(k);
  store.CurPort.Sector = static_cast<std::uint16_t>(n);
  store.CurPort.Class = static_cast<std::uint8_t>(FieldToInt(Columns(line, p + 7, p + 7)));
  store.PutPort(k);
}

// The numbers go to slots 1, 2, 3, ... A number ends at a blank, and the two characters after
// that blank are the separator. A number that names no sector ("", "x", 0, beyond SectorCount)
// takes no slot, so that the usable ones stay together at the front where every reader of the
// warps expects them.
void EvaluateWarpList(std::string_view line, SectorStore& store, long n) {
  std::string_view text = Tail(line, kWarpListPrefix);
  if (text.starts_with(' ')) text.remove_prefix(1);
  store.GetSector(n);
  std::size_t slot = 0;
  // The line is read as if one blank were appended to it.
  for (std::size_t at = 0; at <= text.size();) {
    // The usual number, up to five digits and perhaps in parentheses, is read in one pass; any
    // other text up to the blank as FieldToInt reads it. (Five digits above 32767, which
    // FieldToInt reads as 0, name no sector either.)
    std::size_t i = at;
    if (i < text.size() && text[i] == '(') ++i;
    const std::size_t digits = i;
    int warp = 0;
    for (; i < text.size() && i - digits < 5 && text[i] >= '0' && text[i] <= '9'; ++i) {
      warp = warp * 10 + (text[i] - '0');
    }
    if (i < text.size() && text[i] == ')') ++i;
    std::size_t blank = i;
    if (i < text.size() && text[i] != ' ') {
      blank = std::min(text.find(' ', i), text.size());
      std::string_view number = text.substr(at, blank - at);
      if (number.starts_with('(')) number.remove_prefix(1);
      if (number.ends_with(')')) number.remove_suffix(1);
      warp = FieldToInt(number);
    }
    if (slot < kWarpSlots && store.ValidSector(warp)) {
      store.CurSector.Warps[slot] = static_cast<std::uint16_t>(warp);
      ++slot;
    }
    at = blank + 3;
  }
  store.PutSector(n);
}

// Status from column 12, trading amount in columns 22-25, percent of maximum in columns 30-32.
TradeRow ReadTradeRow(std::string_view row) {
  int amount = FieldToInt(Columns(row, 22, 25));
  if (Columns(row, 12, 12) == "B") amount = -amount;
  return {static_cast<std::int16_t>(amount),
          static_cast<std::uint8_t>(FieldToInt(Columns(row, 30, 32)))};
}

void StoreTradeReport(SectorStore& store, long n,
                      const std::array<TradeRow, kTradeProducts>& rows) {
  if (!store.ValidSector(n)) return;
  MarkPortSector(store, n);
  const std::uint16_t k = FindOrAddPort(store, n);
  if (k == 0) return;
  store.GetPort(k);
  store.CurPort.Sector = static_cast<std::uint16_t>(n);
  for (std::size_t j = 0; j < rows.size(); ++j) {
    store.CurPort.Amount[j] = rows[j].amount;
    store.CurPort.Percent[j] = rows[j].percent;
  }
  store.PutPort(k);
  store.SetClassFromTrades(k);
}

}  // namespace nvq::detail
