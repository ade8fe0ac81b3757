#include "trade/pairs_window_view.h"

#include <memory>

#include "trade/pair_lines.h"
#include "trade/pairs_window.h"
#include "ui/application.h"
#include "ui/button.h"
#include "ui/message_box.h"
#include "ui/scroll_bar.h"
#include "ui/view_bounds_rect.h"

namespace nvq {

TPairsWindow::TPairsWindow(std::string title, std::size_t count, int pairing, SectorStore& store,
                           PairsPrinter& printer)
    : ui::Dialog(ui::ToRect(pairs_window::kBounds), std::move(title)),
      PairCount(count),
      Pairing(pairing),
      store_(store),
      printer_(printer) {
  using namespace pairs_window;
  Insert(std::make_unique<ui::Button>(ui::ToRect(kOkButton), std::string(kOkText), ui::cmOK,
                                      ui::Button::kDefault));
  Insert(std::make_unique<ui::Button>(ui::ToRect(kPrintButton), std::string(kPrintText),
                                      kCmPrintPairs));
  ui::ScrollBar* bar = StandardScrollBar(true);
  scroller_ = Insert(std::make_unique<TPairsScroller>(ui::ToRect(kScroller), bar, store_));
  scroller_->SetLimit(kPairLineLength, static_cast<int>(PairCount));
}

void TPairsWindow::HandleEvent(ui::Event& event) {
  ui::Dialog::HandleEvent(event);
  if (!event.IsCommand(pairs_window::kCmPrintPairs)) return;
  event.Clear();
  Print();
}

void TPairsWindow::Print() {
  ui::Application* app = App();
  if (app == nullptr) return;
  const PrintResult result = printer_.PrintPairs(store_, PairCount, Pairing, app->Feedback());
  if (!result.ok) ui::MessageBox(*app, result.reason, ui::kMessageError | ui::kButtonOK);
}

}  // namespace nvq
