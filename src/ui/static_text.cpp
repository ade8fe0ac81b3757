/*
 * Breaks a text into rows and draws them from the top, dropping those that do not fit the height.
 * Layout needs no view, so the rows for a given width can be found beforehand.
 */
#include "ui/static_text.h"

namespace nvq::ui {

StaticText::StaticText(const Rect& bounds, std::string text)
    : View(bounds), text_(std::move(text)) {}

void StaticText::SetText(std::string text) {
  text_ = std::move(text);
  Invalidate();
}

std::vector<std::pair<std::string, bool>> StaticText::Layout(std::string_view text, int width) {
  std::vector<std::pair<std::string, bool>> rows;
  if (width <= 0) return rows;
  const auto w = static_cast<std::size_t>(width);
  std::size_t start = 0;
  // The test is <= so that an empty text, or the end of a text after a final '\n', still yields an
  // empty row.
  while (start <= text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(start, end - start);
    const bool centred = !line.empty() && line[0] == kCentreMark;
    // The mark applies to the whole line, so all rows wrapped from it are centred.
    if (centred) line.remove_prefix(1);
    if (line.empty()) rows.emplace_back("", centred);
    while (!line.empty()) {
      if (line.size() <= w) {
        rows.emplace_back(std::string(line), centred);
        break;
      }
      // The search includes position w, so a word that exactly fills the row stays whole: "hello
      // world" at width 5 gives "hello" and "world". With no usable blank, the word is cut at the
      // width.
      std::size_t cut = line.rfind(' ', w);
      if (cut == std::string_view::npos || cut == 0) cut = w;
      rows.emplace_back(std::string(line.substr(0, cut)), centred);
      line.remove_prefix(cut);
      while (!line.empty() && line[0] == ' ') line.remove_prefix(1);
    }
    start = end + 1;
  }
  return rows;
}

void StaticText::Draw(Canvas& canvas) {
  const Palette& p = GetPalette();
  canvas.Fill(' ', p.staticText);
  int y = 0;
  for (const auto& [row, centred] : Layout(text_, Width())) {
    if (y >= Height()) break;
    std::string shown = row;
    if (centred) {
      while (!shown.empty() && shown.back() == ' ') shown.pop_back();
    }
    // An odd spare column goes to the right: 7 characters in 10 columns start at column 1.
    const int x = centred ? (Width() - static_cast<int>(shown.size())) / 2 : 0;
    canvas.Text(x, y, shown, p.staticText);
    ++y;
  }
}

}  // namespace nvq::ui
