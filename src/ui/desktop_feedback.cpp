/*
 * Puts the status and progress boxes of a running operation on the desktop. The box object holds
 * its view as a member and the desktop merely refers to it, so the box stays up as long as its
 * object lives. Flush follows a change so that it shows without waiting for the event loop.
 */
#include "ui/desktop_feedback.h"

#include <string>

#include "ui/application.h"
#include "ui/progress_box_view.h"
#include "ui/status_box_view.h"

namespace nvq::ui {
namespace {

class ShownStatusBox final : public StatusBox {
 public:
  ShownStatusBox(Application& app, std::string_view text)
      : view_(std::string(text), {app.GetDesktop().Width(), app.GetDesktop().Height()}) {
    app.GetDesktop().InsertView(view_);
    app.Flush();
  }

 private:
  StatusBoxView view_;  // removes itself from the desktop when destroyed
};

class ShownProgressBox final : public ProgressBox {
 public:
  ShownProgressBox(Application& app, std::string_view text, double total)
      : app_(app),
        view_(std::string(text), total, {app.GetDesktop().Width(), app.GetDesktop().Height()}) {
    app.GetDesktop().InsertView(view_);
    app.Flush();
  }

  void SetTotal(double total) override {
    view_.SetTotal(total);
    app_.Flush();
  }
  void Update(double position) override {
    // Flushes just when SetPosition reports a change, so an operation may call this often without
    // a redraw per call.
    if (view_.SetPosition(position)) app_.Flush();
  }

 private:
  Application& app_;
  ProgressBoxView view_;
};

}  // namespace

std::unique_ptr<ProgressBox> DesktopFeedback::NewProgressBox(std::string_view text, double total) {
  return std::make_unique<ShownProgressBox>(app_, text, total);
}

std::unique_ptr<StatusBox> DesktopFeedback::NewStatusBox(std::string_view text) {
  return std::make_unique<ShownStatusBox>(app_, text);
}

}  // namespace nvq::ui
