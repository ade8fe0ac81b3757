#include "app/database_commands.h"

#include "app/ask_file_name.h"
#include "ui/button.h"
#include "ui/cluster.h"
#include "ui/label.h"
#include "ui/message_box.h"
#include "ui/static_text.h"
#include "universe/database_file.h"
#include "universe/new_database.h"

namespace nvq {
namespace {
constexpr const char* kDatabaseWildcard = "*.dtb";

std::string BaseName(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}
}  // namespace

void OpenDatabase(const DatabaseContext& context, const Options& options, bool automatic) {
  const std::string name =
      automatic ? context.programDir + options.AutoLoadFile.Str()
                : AskFileName(context.app, context.fs, context.programDir + kDatabaseWildcard,
                              "Open Database");
  if (name.empty()) return;
  DatabaseResult result;
  {
    auto box = context.app.Feedback().NewStatusBox("\x03Opening database...");
    result = LoadDatabase(context.fs, name, context.store);
  }
  if (result.status == DatabaseStatus::kInvalid) {
    ui::MessageBox(context.app, BaseName(name) + " was not loaded: " + result.reason + ".",
                   ui::kMessageError | ui::kButtonOK);
  }
}

void SaveDatabase(const DatabaseContext& context, bool useRemembered) {
  const std::string name =
      useRemembered && !context.store.DatabaseFile.empty()
          ? context.store.DatabaseFile
          : AskFileName(context.app, context.fs, context.programDir + kDatabaseWildcard,
                        "Save Database As");
  if (name.empty()) return;
  DatabaseResult result;
  {
    auto box = context.app.Feedback().NewStatusBox("\x03Saving database...");
    result = nvq::SaveDatabase(context.fs, name, context.store);
  }
  if (!result.ok()) {
    ui::MessageBox(context.app, "Could not save " + BaseName(name) + ": " + result.reason + ".",
                   ui::kMessageError | ui::kButtonOK);
  }
}

bool RunNewDatabaseDialog(ui::Application& app, SectorStore& store) {
  using ui::Rect;
  ui::Dialog dialog(Rect{9, 2, 65, 15}, "Create New Database");
  auto* sectors = dialog.Insert(std::make_unique<ui::RadioButtons>(
      Rect{42, 5, 53, 10}, std::vector<std::string>{"1000", "2000", "3000", "4000", "5000"}));
  dialog.Insert(std::make_unique<ui::Label>(Rect{3, 5, 40, 6},
                                            "Total number of sectors in the game:", sectors));
  auto* ports = dialog.Insert(std::make_unique<ui::RadioButtons>(
      Rect{29, 7, 39, 9}, std::vector<std::string>{"1000", "2000"}));
  dialog.Insert(std::make_unique<ui::Label>(Rect{3, 7, 28, 8}, "Maximum number of ports:", ports));
  dialog.Insert(std::make_unique<ui::Button>(Rect{3, 9, 13, 11}, "~O~k", ui::cmOK));
  dialog.Insert(std::make_unique<ui::Button>(Rect{15, 9, 25, 11}, "Cancel", ui::cmCancel));
  dialog.Insert(std::make_unique<ui::StaticText>(Rect{4, 2, 48, 3},
                                                 "Warning! This will clear all data in memory."));
  dialog.SelectNext(false);
  if (app.ExecView(dialog) != ui::cmOK) return false;
  CreateNewDatabase(store, sectors->Value(), ports->Value());
  return true;
}

}  // namespace nvq
