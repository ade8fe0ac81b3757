#include "capture/log_displays.h"

#include "capture/capture_scanning.h"
#include "capture/capture_store_updates.h"
#include "universe/text_helpers.h"

namespace nvq::detail {
namespace {

constexpr std::string_view kPortsMark = "Ports   :";
constexpr std::string_view kWarpsMark = "Warps to ";
constexpr std::string_view kUnexploredMark = " (unexplored)";
constexpr std::string_view kNoArea = "uncharted space";
constexpr std::string_view kTradeChoice = "Enter your choice [T] ? T";
constexpr std::string_view kCommerceRule = " -----     ------  ------- -------- -------";
constexpr int kDisplayLookahead = 20;
constexpr int kLinesToTradeChoice = 6;
constexpr int kTradeProducts = 3;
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

// "Ports   : Name, Class 3 (SBB)": the digit after "Class " becomes the port's class.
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

// "Warps to Sector(s) :  2 - (3) - 45": the numbers go to slots 1, 2, 3, ... A number
// ends at a blank, and the two characters after that blank are the separator. A number that
// names no sector ("", "x", 0, beyond SectorCount) takes no slot, so that the usable ones stay
// together at the front where every reader of the warps expects them.
void EvaluateWarpList(std::string_view line, SectorStore& store, long n) {
  std::string_view text = Tail(line, kWarpListPrefix);
  if (text.starts_with(' ')) text.remove_prefix(1);
  store.GetSector(n);
  std::size_t slot = 0;
  std::size_t numberStart = 0;
  // The line is read as if one blank were appended to it.
  for (std::size_t i = 0; i <= text.size(); ++i) {
    if (i < text.size() && text[i] != ' ') continue;
    std::string_view number = text.substr(numberStart, i - numberStart);
    if (number.starts_with('(')) number.remove_prefix(1);
    if (number.ends_with(')')) number.remove_suffix(1);
    const int warp = FieldToInt(number);
    if (slot < kWarpSlots && store.ValidSector(warp)) {
      store.CurSector.Warps[slot] = static_cast<std::uint16_t>(warp);
      ++slot;
    }
    i += 2;
    numberStart = i + 1;
  }
  store.PutSector(n);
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

SectorDisplayEnd EvaluateSectorDisplay(CaptureLineReader& reader, SectorStore& store) {
  // "Sector  : 12 in Area name.": the number runs from column 11 to the next blank, the area
  // begins after " in ".
  const std::string_view line = reader.Line();
  std::size_t blank = line.find(' ', 10);
  if (blank == std::string_view::npos) blank = line.size();
  const long n = FieldToInt(blank > 10 ? line.substr(10, blank - 10) : std::string_view());
  if (store.ValidSector(n)) {
    store.GetSector(n);
    store.CurSector.Explored = 1;
    store.PutSector(n);
    FileUnderArea(store, n, Tail(line, blank + 4));
  }
  for (int read = 0;
       read < kDisplayLookahead && !reader.Line().starts_with(kWarpsMark) && !reader.Line().empty();
       ++read) {
    const std::string_view next = reader.ReadLine();
    if (next.starts_with(kSectorMark)) return {n, true};
    if (next.starts_with(kPortsMark)) EvaluatePortLine(next, store, n);
  }
  if (reader.Line().starts_with(kWarpsMark)) EvaluateWarpList(reader.Line(), store, n);
  return {n, false};
}

bool EvaluateTradeReport(CaptureLineReader& reader, SectorStore& store) {
  const long n = FieldToInt(PromptSectorText(reader.Line()));
  for (int i = 0; i < kLinesToTradeChoice && !reader.Eof(); ++i) reader.ReadLine();
  if (reader.Line() != kTradeChoice) return false;
  bool rule = false;
  for (int i = 0; i < kDisplayLookahead && !rule; ++i) rule = reader.ReadLine() == kCommerceRule;
  if (!rule) return false;

  const bool valid = store.ValidSector(n);
  if (valid) MarkPortSector(store, n);
  const std::uint16_t k = valid ? FindOrAddPort(store, n) : 0;
  if (k != 0) {
    store.GetPort(k);
    store.CurPort.Sector = static_cast<std::uint16_t>(n);
  }
  // Rows of Fuel Ore, Organics, Equipment: status from column 12, trading amount in columns
  // 22-25, percent of maximum in columns 30-32.
  for (int j = 0; j < kTradeProducts; ++j) {
    const std::string_view row = reader.ReadLine();
    int amount = FieldToInt(Columns(row, 22, 25));
    if (Columns(row, 12, 12) == "B") amount = -amount;
    if (k == 0) continue;
    store.CurPort.Amount[j] = static_cast<std::int16_t>(amount);
    store.CurPort.Percent[j] = static_cast<std::uint8_t>(FieldToInt(Columns(row, 30, 32)));
  }
  if (k == 0) return true;
  store.PutPort(k);
  store.SetClassFromTrades(k);
  return true;
}

void EvaluateCourse(CaptureLineReader& reader, SectorStore& store, CourseText& course) {
  if (reader.Eof()) return;
  course.Clear();
  reader.ReadLine();
  // Hosts wrap a long course anywhere, so a continuation may also begin with an unexplored
  // sector in parentheses.
  auto continues = [](std::string_view line) {
    return !line.empty() &&
           ((line[0] >= '0' && line[0] <= '9') || line[0] == '>' || line[0] == '(');
  };
  do {
    course.Append(reader.Line());
  } while (continues(reader.ReadLine()));
  EvaluateCoursePath(course, store);
}

}  // namespace nvq::detail
