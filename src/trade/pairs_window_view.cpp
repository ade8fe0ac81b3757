/*
 * Builds the dialog that lists paired ports and turns its print command into a printer run. The
 * constructor inserts the buttons and a scroller, which gets the store and a row count instead of
 * a list of rows. Events pass through the base dialog first; a print command still left after that
 * reaches Print, which shows a message only on failure. The store and the printer are held by
 * reference and must outlive the window.
 */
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
namespace {
constexpr const char* kPairsHelp =
    "Paired ports\n"
    "\n"
    "(amounts) A - B (amounts)  two neighbouring ports that trade\n"
    "complementary goods, with the amounts of the paired products\n"
    "Negative amounts: the port buys; positive amounts: it sells\n"
    "*  both ports are at 100 percent\n"
    "[n]  warps from the start sector; [??] no known route\n"
    "\n"
    "Print  the list to the printer\n"
    "Up, Down, PgUp, PgDn  scroll\n"
    "Home, End  the first and the last entry\n"
    "Alt+1..9  another window, Ctrl+F5  move this one\n"
    "Esc, Alt+F3  close\n";
}  // namespace

TPairsWindow::TPairsWindow(std::string title, std::size_t count, int pairing, SectorStore& store,
                           PairsPrinter& printer)
    : ui::Dialog(ui::ToRect(pairs_window::kBounds), std::move(title)),
      PairCount(count),
      Pairing(pairing),
      store_(store),
      printer_(printer) {
  help = kPairsHelp;
  using namespace pairs_window;
  Insert(std::make_unique<ui::Button>(ui::ToRect(kOkButton), std::string(kOkText), ui::cmOK,
                                      ui::Button::kDefault));
  Insert(std::make_unique<ui::Button>(ui::ToRect(kPrintButton), std::string(kPrintText),
                                      kCmPrintPairs));
  // The bar has to exist before the scroller, whose constructor takes it.
  ui::ScrollBar* bar = StandardScrollBar(true);
  scroller_ = Insert(std::make_unique<TPairsScroller>(ui::ToRect(kScroller), bar, store_));
  // One row for each pair, so an empty result gives a limit of 0 rows.
  scroller_->SetLimit(kPairLineLength, static_cast<int>(PairCount));
}

void TPairsWindow::HandleEvent(ui::Event& event) {
  ui::Dialog::HandleEvent(event);
  if (!event.IsCommand(pairs_window::kCmPrintPairs)) return;
  // Cleared first, so the command is already used up when Print opens boxes of its own.
  event.Clear();
  Print();
}

void TPairsWindow::Print() {
  ui::Application* app = App();
  // Without an application there is no feedback to pass on and no owner for a message box.
  if (app == nullptr) return;
  const PrintResult result = printer_.PrintPairs(store_, PairCount, Pairing, app->Feedback());
  if (!result.ok) ui::MessageBox(*app, result.reason, ui::kMessageError | ui::kButtonOK);
}

}  // namespace nvq
