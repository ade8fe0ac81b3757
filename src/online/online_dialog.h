#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "online/history_view.h"
#include "online/online_session.h"
#include "ui/application.h"
#include "ui/dialog.h"
#include "ui/input_line.h"
#include "ui/scroll_bar.h"

namespace nvq {

// "Online Activity": the screen of one online session. Every event it sees, the idle event
// included, makes one pass of the session; while received bytes wait it asks the event loop for
// the next idle event at once, and otherwise the loop's wait also wakes on the line. Start and
// Pause resume and stop the session; Ok and Cancel (or the close box) end it.
class TOnlineDialog : public ui::Dialog {
 public:
  // session must outlive the dialog.
  explicit TOnlineDialog(OnlineSession& session);
  ~TOnlineDialog() override;

  ui::InputLine& StatusField() const { return *statusField_; }
  ui::InputLine& LinesField() const { return *linesField_; }
  ui::InputLine& TimeField() const { return *timeField_; }
  ui::ScrollBar& HistoryBar() const { return *historyBar_; }
  THistoryView& HistoryView() const { return *historyView_; }

  // check runs while the session reads, at most once every kProgressPeriod (the program marks
  // the universe changed as soon as the job has learned something).
  static constexpr std::chrono::milliseconds kProgressPeriod{500};
  void SetProgressCheck(std::function<void()> check) { progressCheck_ = std::move(check); }

  void HandleEvent(ui::Event& event) override;

 private:
  void CheckProgress(bool now);
  void InsertFields();
  void InsertButtons();
  void InsertHistory();
  void ShowStatus(const std::string& text);
  void ShowLines();
  void ShowElapsed();
  void ShowNewestLines();
  void WatchLine();

  OnlineSession& session_;
  ui::InputLine* statusField_ = nullptr;
  ui::InputLine* linesField_ = nullptr;
  ui::InputLine* timeField_ = nullptr;
  ui::ScrollBar* historyBar_ = nullptr;
  THistoryView* historyView_ = nullptr;
  std::unique_ptr<ui::DescriptorWatch> watch_;
  int watchedFd_ = -1;
  bool watchedForWrite_ = false;
  // The lines received and the current line's length when the history was last shown.
  std::pair<std::int64_t, std::size_t> shownLines_{-1, 0};
  std::function<void()> progressCheck_;
  std::optional<std::chrono::steady_clock::time_point> nextCheck_;
  bool finishSeen_ = false;
};

}  // namespace nvq
