// A signal ends nvq without a question: the unsaved changes go into a recovery file beside the
// database, and whatever dialog is open closes.
#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>

#include "support/app_fixture.h"
#include "support/universe_fixture.h"
#include "universe/database_file.h"

namespace nvq {
namespace {

using test::AppFixture;
using test::FakeSignals;

// Writes the log at once but only queues the keys, so the evaluation happens when the script gets
// there. It gives sector 7 the warps 8 and 9, the change the tests look for.
void QueueEvaluation(AppFixture& f) {
  test::WriteFileBytes(f.dir.File("one.log"),
                       "Sector  : 7 in uncharted space.\nWarps to Sector(s) :  8 - 9\n");
  f.term.Keys({"Alt+F", "l"});
  f.term.Type(f.dir.File("one.log"));
  f.term.Key(ui::kKeyEnter);
  f.term.Key(ui::kKeyEnter);
}

std::vector<std::uint16_t> WarpsOf7(const std::string& path) {
  // A store of its own, apart from the application's, so the answer comes from the file and not
  // from memory.
  EmsPageService ems{true, 16};
  SectorStore store{ems};
  EXPECT_TRUE(store.StoreInit());
  const DatabaseResult loaded = LoadDatabase(RealFileSystem(), path, store);
  EXPECT_TRUE(loaded.ok()) << loaded.reason;
  SectorRecord record;
  store.ReadSectorInto(record, 7);
  std::vector<std::uint16_t> warps;
  for (std::uint16_t w : record.Warps) {
    // A 0 is a free warp slot and is left out; an unmapped sector therefore gives an empty list.
    if (w != 0) warps.push_back(w);
  }
  return warps;
}

TEST(Signals, UnsavedChangesGoIntoARecoveryFileBesideTheDatabase) {
  struct Case {
    const char* name;
    const char* database;  // saved before the change; empty: untitled
    const char* recovery;
  };
  for (const Case c : {Case{"untitled", "", "recovered.nvqdb"},
                       Case{"a .dtb", "kept.dtb", "kept-recovered.dtb"}}) {
    SCOPED_TRACE(c.name);
    AppFixture f;
    FakeSignals signals;
    f.signals = &signals;
    // The database is saved before the evaluation is queued, so the evaluation is the only unsaved
    // change. The recovery file then takes the database's name and ending; without a database it
    // has a fixed name.
    if (*c.database != '\0') {
      f.term.Key(ui::FunctionKey(2));
      f.term.Type(c.database);
      f.term.Key(ui::kKeyEnter);
    }
    QueueEvaluation(f);
    f.term.Keys({"Alt+F", "o"});  // a dialog is open when the signal comes
    f.term.Then([&] { signals.signal = SIGHUP; });
    f.term.Keys({"Tab"});  // never reached by the program
    f.Start();
    f.Run();
    EXPECT_EQ(f.app->EndedBySignal(), SIGHUP);
    EXPECT_EQ(f.app->RecoveryPath(), f.dir.File(c.recovery));
    // The recovery file holds the change, while the database checked next must still have no warps
    // for sector 7.
    EXPECT_EQ(WarpsOf7(f.dir.File(c.recovery)), (std::vector<std::uint16_t>{8, 9}));
    if (*c.database != '\0') {
      EXPECT_TRUE(WarpsOf7(f.dir.File(c.database)).empty()) << "the database is left as saved";
    }
  }
}

TEST(Signals, WithoutChangesNothingIsWritten) {
  AppFixture f;
  FakeSignals signals;
  f.signals = &signals;
  // Nothing was changed before this signal, so there is nothing to recover: no path may be
  // reported and no file may appear.
  f.term.Then([&] { signals.signal = SIGTERM; });
  f.Start();
  f.Run();
  EXPECT_EQ(f.app->EndedBySignal(), SIGTERM);
  EXPECT_EQ(f.app->RecoveryPath(), "");
  EXPECT_FALSE(std::filesystem::exists(f.dir.File("recovered.nvqdb")));
}

}  // namespace
}  // namespace nvq
