/*
 * Runs the file dialog and turns any result but OK into an empty text.
 */
#include "app/ask_file_name.h"

#include "ui/file_dialog.h"

namespace nvq {

std::string AskFileName(ui::Application& app, FileSystem& fs, std::string_view wildcard,
                        std::string_view title) {
  ui::FileDialog dialog(fs, std::string(title), "~N~ame", kFileNameHistory);
  std::string pattern(wildcard);
  // Only this exact pattern is completed; any other goes to the dialog as given.
  if (pattern == "*.log") pattern = fs.CurrentDirectory() + pattern;
  dialog.SetWildcard(pattern);
  if (app.ExecView(dialog) != ui::cmOK) return "";
  return dialog.FileName();
}

}  // namespace nvq
