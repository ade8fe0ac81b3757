/*
 * Moves the universe between the in-memory store and its database file, with the user in the loop
 * for opening and saving but not for committing. Opening and saving settle on a name first, do the
 * file work under a status box and report a failure in a message box. Saving passes a chain of
 * checks, each of which can end it before the file is written. Committing takes the same file
 * through a lock attempt that gives up at once, and answers with true or false alone.
 */
#include "app/database_commands.h"

#include "app/ask_file_name.h"
#include "ui/commands.h"
#include "ui/message_box.h"
#include "universe/database_file.h"
#include "universe/database_lock.h"

namespace nvq {
namespace {
// Both kinds of database; a universe too large for the .dtb is offered the .nvqdb alone.
constexpr const char* kDatabaseWildcard = "*.dtb;*.nvqdb";
constexpr const char* kSqliteWildcard = "*.nvqdb";

// The part after the last slash, for messages: "/a/b.dtb" gives "b.dtb", and a name without a
// slash comes back whole.
std::string BaseName(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}
}  // namespace

bool OpenDatabase(const DatabaseContext& context, const Options& options, bool automatic) {
  // An empty AutoLoadFile ends here without a message, since at start-up it is a normal setting
  // and not a failure.
  if (automatic && options.AutoLoadFile.View().empty()) return false;
  const std::string name =
      automatic ? context.programDir + options.AutoLoadFile.Str()
                : AskFileName(context.app, context.fs, context.programDir + kDatabaseWildcard,
                              "Open Database");
  if (name.empty()) return false;
  DatabaseResult result;
  {
    // The inner block ends the status box's life before a message box can open over it.
    auto box = context.app.Feedback().NewStatusBox("\x03Opening database...");
    result = LoadDatabase(context.fs, name, context.store);
  }
  if (result.status == DatabaseStatus::kInvalid) {
    ui::MessageBox(context.app, BaseName(name) + " was not loaded: " + result.reason + ".",
                   ui::kMessageError | ui::kButtonOK);
  } else if (result.status == DatabaseStatus::kCannotOpen) {
    ui::MessageBox(context.app, BaseName(name) + ": " + result.reason,
                   ui::kMessageError | ui::kButtonOK);
  }
  return result.ok();
}

bool SaveDatabase(const DatabaseContext& context, bool useRemembered) {
  // Without a DatabaseFile, a plain save turns into Save As and asks for a name.
  const bool remembered = useRemembered && !context.store.DatabaseFile.empty();
  const std::string name =
      remembered ? context.store.DatabaseFile
                 : AskFileName(context.app, context.fs,
                               context.programDir +
                                   (FitsDtb(context.store) ? kDatabaseWildcard : kSqliteWildcard),
                               "Save Database As");
  if (name.empty()) return false;
  // The wildcard only steers the dialog. This check also catches a .dtb name typed by hand, and a
  // remembered .dtb whose universe no longer fits that format.
  if (KindOfDatabase(name) == DatabaseKind::kDtb && !FitsDtb(context.store)) {
    ui::MessageBox(context.app,
                   "Could not save " + BaseName(name) + ": " + WhyNotDtb(context.store) +
                       "; choose a name ending in .nvqdb.",
                   ui::kMessageError | ui::kButtonOK);
    return false;
  }
  // The remembered file and a re-chosen current one skip this question, as saving over them is
  // what the user asked for.
  if (!remembered && name != context.store.DatabaseFile && context.fs.FileSize(name) &&
      ui::MessageBox(context.app, BaseName(name) + " already exists. Replace it?",
                     ui::kMessageConfirmation | ui::kButtonYes | ui::kButtonNo) != ui::cmYes) {
    return false;
  }
  // Held in a local until the function returns, so that the check for foreign changes and the save
  // itself both run under the lock.
  const DatabaseLock lock = LockDatabase(context.fs, context.app.GetClock(), name);
  if (!lock.ok()) {
    ui::MessageBox(context.app, "Could not save " + BaseName(name) + ": it " + lock.reason + ".",
                   ui::kMessageError | ui::kButtonOK);
    return false;
  }
  if (ChangedOnDisk(context.fs, context.store, name) &&
      ui::MessageBox(context.app, BaseName(name) + " was changed by another program. Save over it?",
                     ui::kMessageConfirmation | ui::kButtonYes | ui::kButtonNo) != ui::cmYes) {
    return false;
  }
  DatabaseResult result;
  {
    auto box = context.app.Feedback().NewStatusBox("\x03Saving database...");
    result = nvq::SaveDatabase(context.fs, name, context.store, context.app.GetClock());
  }
  if (!result.ok()) {
    ui::MessageBox(context.app, "Could not save " + BaseName(name) + ": " + result.reason + ".",
                   ui::kMessageError | ui::kButtonOK);
  }
  return result.ok();
}

// False covers both "not applicable" and "not now", so a caller keeps its unsaved mark and may
// simply call again.
bool CommitChanges(const DatabaseContext& context) {
  const std::string& name = context.store.DatabaseFile;
  if (name.empty() || KindOfDatabase(name) != DatabaseKind::kSqlite) return false;
  // Never waits: another program changing the file now means trying again later.
  const LockAttempt lock = context.fs.TryLock(name);
  if (lock.status != LockStatus::kLocked) return false;
  return SaveChanges(context.fs, name, context.store, context.app.GetClock()).ok();
}

}  // namespace nvq
