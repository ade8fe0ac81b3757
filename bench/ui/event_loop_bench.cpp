// How fast the event loop hands idle events to a busy modal view (an online session drains
// received lines this way) and how long a full redraw of a dialog on the desktop takes.
#include <benchmark/benchmark.h>

#include "support/manual_clock.h"
#include "ui/application.h"
#include "ui/button.h"
#include "ui/dialog.h"
#include "ui/headless_terminal.h"
#include "ui/input_line.h"
#include "ui/static_text.h"

namespace nvq::ui {
namespace {

class BusyDialog : public Dialog {
 public:
  explicit BusyDialog(long work) : Dialog({0, 6, 80, 23}, "Online Activity"), work_(work) {}
  void HandleEvent(Event& event) override {
    Dialog::HandleEvent(event);
    if (event.kind == EventKind::kIdle && work_ > 0) {
      --work_;
      event.busy = work_ > 0;
    }
  }

 private:
  long work_;
};

void BM_BusyIdleEvents(benchmark::State& state) {
  const long events = state.range(0);
  for (auto _ : state) {
    test::ManualClock clock;
    HeadlessTerminal term;
    Application app(term, clock);
    BusyDialog dialog(events);
    term.Idle(1);
    app.ExecView(dialog);
  }
  state.SetItemsProcessed(state.iterations() * events);
}
BENCHMARK(BM_BusyIdleEvents)->Arg(10000);

void BM_FullRedraw(benchmark::State& state) {
  test::ManualClock clock;
  HeadlessTerminal term;
  Application app(term, clock);
  Dialog dialog({10, 2, 68, 17}, "Setup");
  for (int y = 2; y < 12; y += 2) {
    dialog.Insert(std::make_unique<StaticText>(Rect{3, y, 24, y + 1}, "Some label text"));
    dialog.Insert(std::make_unique<InputLine>(Rect{25, y, 55, y + 1}, 67))->SetText("value");
  }
  dialog.Insert(std::make_unique<Button>(Rect{32, 12, 42, 14}, "~O~k", cmOK, Button::kDefault));
  app.GetDesktop().InsertView(dialog);
  for (auto _ : state) {
    app.MarkDirty();
    app.Flush();
  }
}
BENCHMARK(BM_FullRedraw);

}  // namespace
}  // namespace nvq::ui
