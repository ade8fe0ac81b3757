#pragma once

#include <cstdint>

#include "ui/view.h"

namespace nvq::ui {

class InputLine;

// The small button at the right end of an input line that offers the texts entered earlier into
// lines with the same history number. A click, or Down while the line has the focus, opens the
// list; the chosen text replaces the line's. The line's text joins the list when its dialog ends
// with OK and when the list is opened. The lists belong to the application (Histories()).
class HistoryButton : public View {
 public:
  HistoryButton(const Rect& bounds, InputLine* link, std::uint16_t historyId);

  std::uint16_t HistoryId() const { return historyId_; }
  InputLine* Link() const { return link_; }
  // Shows the list modally; returns whether the user chose an entry.
  bool Open();

  void Draw(Canvas& canvas) override;
  void HandleEvent(Event& event) override;
  void RecordHistory() override;

 private:
  InputLine* link_;
  std::uint16_t historyId_;
};

}  // namespace nvq::ui
