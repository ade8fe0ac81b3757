/*
 * Builds the About dialog, shortening the program directory at its front so that it fits on one
 * line.
 */
#include "app/about_box.h"

#include "settings/version.h"
#include "ui/button.h"
#include "ui/static_text.h"

namespace nvq {
namespace {
constexpr int kWidth = 60;
// With a width of 60 this is 54; a 70-character directory becomes three dots and its last 51
// characters.
constexpr std::size_t kPathRoom = kWidth - 6;

// A directory too long for the box keeps its end, which names it best.
std::string Fitted(const std::string& dir) {
  if (dir.size() <= kPathRoom) return dir;
  return "..." + dir.substr(dir.size() - (kPathRoom - 3));
}
}  // namespace

std::unique_ptr<ui::Dialog> NewAboutBox(const std::string& programDir) {
  auto dialog = std::make_unique<ui::Dialog>(ui::Rect{10, 3, 10 + kWidth, 18}, "About");
  // The literal is split before "Databases" because a hex escape takes every hex digit that
  // follows: joined, \x03 would swallow the D and the a.
  dialog->Insert(std::make_unique<ui::StaticText>(
      ui::Rect{2, 2, kWidth - 2, 11}, std::string("\x03NVQ\n\x03Version ") + kNvqVersion +
                                          "\n\n\x03Maps the universe and plans your trades\n\n\x03"
                                          "Databases and options are kept in\n\x03" +
                                          Fitted(programDir) + "\n\n\x03" +
                                          "F1 shows the keys of the window you are in."));
  dialog->Insert(std::make_unique<ui::Button>(ui::Rect{25, 12, 35, 14}, "~O~k", ui::cmOK,
                                              ui::Button::kDefault));
  return dialog;
}

}  // namespace nvq
