/*
 * Draws a three-cell button beside an input line and runs the list of earlier texts that drops
 * down from it. Open records the line's current text, places a popup over the line, runs it
 * modally and copies the chosen entry back. The popup ends itself through EndModal with cmOK or
 * cmCancel, and Open then reads the chosen index from it.
 */
#include "ui/history_button.h"

#include <algorithm>
#include <memory>

#include "ui/application.h"
#include "ui/input_line.h"
#include "ui/list_box.h"
#include "ui/scroll_bar.h"
#include "ui/window.h"

namespace nvq::ui {
namespace {
constexpr int kMaxVisibleEntries = 7;

// The list that drops down over the input line.
class HistoryPopup : public Window {
 public:
  HistoryPopup(const Rect& bounds, const std::vector<std::string>& entries) : Window(bounds, "") {
    SetPalette(Palette::Cyan());
    movable = false;
    shadow = true;
    ScrollBar* bar = StandardScrollBar(false);
    list_ = Insert(std::make_unique<ListBox>(Rect{1, 1, Width() - 1, Height() - 1}, bar));
    list_->SetItems(entries);
    list_->onChoose = [this](int) { EndModal(cmOK); };
  }

  int Chosen() const { return list_->CurrentItem(); }

  void HandleEvent(Event& event) override {
    // Tested before the base class sees the event: a click outside closes the list and is used up.
    if (event.kind == EventKind::kMouseDown && !ContainsGlobal(event.where)) {
      EndModal(cmCancel);
      event.Clear();
      return;
    }
    Window::HandleEvent(event);
    // Esc is looked at after the base class, so a child of the popup may take it first.
    if (event.IsKey(kKeyEsc)) {
      EndModal(cmCancel);
      event.Clear();
    }
  }

 private:
  ListBox* list_;
};
}  // namespace

HistoryButton::HistoryButton(const Rect& bounds, InputLine* link, std::uint16_t historyId)
    : View(bounds), link_(link), historyId_(historyId) {
  // The focus is on the line when Down arrives, so the button relies on this flag to be offered
  // the key.
  postProcess = true;
}

void HistoryButton::Draw(Canvas& canvas) {
  const Palette& p = GetPalette();
  canvas.Fill(' ', p.background);
  canvas.Put(0, 0, 0xDE, p.historySides);
  canvas.Put(1, 0, 0x19, p.historyArrow);
  canvas.Put(2, 0, 0xDD, p.historySides);
}

void HistoryButton::RecordHistory() {
  if (Application* app = App(); app != nullptr && link_ != nullptr) {
    app->Histories().Add(historyId_, link_->Text());
  }
}

bool HistoryButton::Open() {
  Application* app = App();
  if (app == nullptr || link_ == nullptr) return false;
  // Must come before the entries are fetched, so that the current text, unless blank, heads the
  // list.
  RecordHistory();
  link_->Select();
  // This refers to the stored list itself; the index chosen in the popup fits only as long as
  // nothing is added under this number before SetText.
  const std::vector<std::string>& entries = app->Histories().Entries(historyId_);
  Desktop& desktop = app->GetDesktop();
  const Point lineAt = desktop.MakeLocal(link_->MakeGlobal({0, 0}));
  const Point buttonEnd = desktop.MakeLocal(MakeGlobal({Width(), 0}));
  const int rows = std::clamp(static_cast<int>(entries.size()), 1, kMaxVisibleEntries);
  // The frame adds a row above and below, so the first entry covers the line: with the line at y 5
  // and 3 entries the popup spans rows 4 to 8.
  Rect bounds{lineAt.x - 1, lineAt.y - 1, buttonEnd.x + 1, lineAt.y + rows + 1};
  // Moved keeps the size, so a popup that crosses an edge is shifted, not cut.
  bounds = bounds.Moved(std::max(0, -bounds.x1), std::max(0, -bounds.y1));
  if (bounds.y2 > desktop.Height()) bounds = bounds.Moved(0, desktop.Height() - bounds.y2);
  if (bounds.x2 > desktop.Width()) bounds = bounds.Moved(desktop.Width() - bounds.x2, 0);
  HistoryPopup popup(bounds, entries);
  if (app->ExecView(popup) != cmOK || popup.Chosen() < 0) return false;
  link_->SetText(entries[static_cast<std::size_t>(popup.Chosen())]);
  link_->Select();
  return true;
}

void HistoryButton::HandleEvent(Event& event) {
  if (event.kind == EventKind::kMouseDown) {
    event.Clear();
    Open();
    return;
  }
  if (event.IsKey(kKeyDown) && link_ != nullptr && link_->IsFocused()) {
    event.Clear();
    Open();
  }
}

}  // namespace nvq::ui
