#pragma once

#include <string>

#include "platform/file_system.h"
#include "settings/options.h"
#include "ui/application.h"
#include "universe/sector_store.h"

namespace nvq {

// What the database commands work with.
struct DatabaseContext {
  ui::Application& app;
  FileSystem& fs;
  SectorStore& store;
  const std::string& programDir;
};

// Opens a database: automatically the options' AutoLoadFile in the program's directory (none
// when that name is empty), else the file chosen in the "Open Database" dialog. A file that
// cannot be opened or is not a database is reported with the reason and changes nothing.
// True when a universe was loaded.
bool OpenDatabase(const DatabaseContext& context, const Options& options, bool automatic);
// Saves the universe: under DatabaseFile when useRemembered and there is one, else under the
// name chosen in the "Save Database As" dialog, which asks before replacing another existing
// file. A failed save is reported; the file on disk is then as it was. A file that another
// program is changing is not saved over; one that another program changed since it was opened
// is saved over only when the user agrees. True when it was saved.
bool SaveDatabase(const DatabaseContext& context, bool useRemembered);
// With an .nvqdb as DatabaseFile, commits what changed since it was loaded or saved, in one
// small transaction, without a dialog: what the live capture and the online jobs learn is kept
// as it is learned. True when the file now holds the universe; false, changing nothing, for a
// .dtb (saved by the user only), no file, or a file that cannot be saved now (tried again
// later: the universe stays marked as changed).
bool CommitChanges(const DatabaseContext& context);
}  // namespace nvq
