// Nothing is lost without asking: the questions before a universe with unsaved changes is left,
// before another file is replaced, and the file name on the menu bar.
#include <gtest/gtest.h>

#include "app/universe_app.h"
#include "support/app_fixture.h"
#include "universe/database_file.h"
#include "universe/new_database.h"

namespace nvq {
namespace {

using test::AppFixture;

// Evaluates a log of one sector display through the File menu and closes the summary.
void QueueEvaluation(AppFixture& f) {
  // Both lines together make up one sector display, which is why the summary counts 1.
  test::WriteFileBytes(f.dir.File("one.log"),
                       "Sector  : 7 in uncharted space.\nWarps to Sector(s) :  8 - 9\n");
  // This only queues keys and checks; nothing is evaluated until the caller's Run. Keys the caller
  // queues afterwards therefore meet a universe that already has unsaved changes.
  f.term.Keys({"Alt+F", "l"});
  f.term.Type(f.dir.File("one.log"));
  f.term.Key(ui::kKeyEnter);
  f.term.Then([&] { EXPECT_TRUE(f.term.Contains("Learned: 1 sector displays")) << f.Screen(); });
  // Without this Enter the summary would stay open and take the caller's next keys.
  f.term.Key(ui::kKeyEnter);
}

// Builds the bytes of a database in a store of its own, so the fixture's universe is not touched.
// Index 0 stands for 1000 sectors, the count NewAndOpenAskFirst expects after opening the file.
std::string EmptyDatabase(int sectorsIndex) {
  EmsPageService ems{true, 16};
  SectorStore store{ems};
  store.StoreInit();
  CreateNewDatabase(store, sectorsIndex, 0);
  return EncodeDatabase(store);
}

// Follows one universe through its states: untitled, changed, saved under a name and changed
// again. The star on the menu bar has to agree with UnsavedChanges, and a save clears both.
TEST(UnsavedChanges, TheMenuBarShowsTheFileAndMarksChanges) {
  AppFixture f;
  f.term.Then([&] { EXPECT_TRUE(f.term.Row(0).ends_with(" untitled ")) << f.Screen(); });
  QueueEvaluation(f);
  f.term.Then([&] {
    EXPECT_TRUE(f.term.Row(0).ends_with(" untitled* ")) << f.Screen();
    EXPECT_TRUE(f.app->UnsavedChanges());
  });
  // The universe has no file name yet, so F2 leads to the question for one, and the typed name
  // answers it.
  f.term.Key(ui::FunctionKey(2));
  f.term.Type("kept.dtb");
  f.term.Key(ui::kKeyEnter);
  f.term.Then([&] {
    EXPECT_TRUE(f.term.Row(0).ends_with(" kept.dtb ")) << f.Screen();
    EXPECT_FALSE(f.app->UnsavedChanges());
  });
  // Tab moves to the second field, and the four Backspaces clear its old number, so that 12 is not
  // added to the digits already there.
  f.term.Keys({"Alt+M", "s", "Tab", "Backspace", "Backspace", "Backspace", "Backspace"});
  f.term.Type("12");
  f.term.Key(ui::kKeyEnter);
  f.term.Then([&] {
    EXPECT_EQ(f.store.CenterSector, 12);
    EXPECT_TRUE(f.term.Row(0).ends_with(" kept.dtb* ")) << "Change sectors counts" << f.Screen();
  });
  f.Start();
  f.Run();
}

TEST(UnsavedChanges, AnEvaluationThatLearnsNothingLeavesNoMark) {
  AppFixture f;
  test::WriteFileBytes(f.dir.File("empty.log"), "nothing to learn\n");
  f.term.Keys({"Alt+F", "l"});
  f.term.Type(f.dir.File("empty.log"));
  // The first Enter starts the evaluation, the second closes its result.
  f.term.Keys({"Enter", "Enter"});
  f.term.Then([&] { EXPECT_FALSE(f.app->UnsavedChanges()) << f.Screen(); });
  f.Start();
  f.Run();
}

TEST(UnsavedChanges, AltXAsksAndCancelKeepsRunning) {
  // Cancel is tried both ways: with Esc, and by moving two buttons on with Tab and pressing Enter.
  for (const std::vector<std::string>& answer :
       {std::vector<std::string>{"Esc"}, std::vector<std::string>{"Tab", "Tab", "Enter"}}) {
    AppFixture f;
    QueueEvaluation(f);
    f.term.Key(ui::AltKey('x'));
    f.term.Then([&] {
      EXPECT_TRUE(f.term.Contains(" Confirm ")) << f.Screen();
      EXPECT_TRUE(f.term.Contains("Save changes to untitled?")) << f.Screen();
    });
    for (const std::string& key : answer) f.term.Keys({key});
    f.term.Then([&] { EXPECT_FALSE(f.term.Contains("Save changes")) << f.Screen(); });
    f.Start();
    f.Run();
    // Run also returns when the queued input is used up, so its return alone proves nothing. The
    // end state tells a quit from a program that was still running.
    EXPECT_NE(f.app->EndState(), ui::cmQuit) << answer.back() << ": still running";
  }
}

TEST(UnsavedChanges, AltXAnsweredNoQuitsWithoutSaving) {
  AppFixture f;
  QueueEvaluation(f);
  f.term.Keys({"Alt+X", "n"});
  f.Start();
  f.Run();
  EXPECT_EQ(f.app->EndState(), ui::cmQuit);
  // The file name stays empty, which shows that No did not lead to a save under some name.
  EXPECT_TRUE(f.store.DatabaseFile.empty());
}

TEST(UnsavedChanges, AltXAnsweredYesAsksForANameSavesAndQuits) {
  AppFixture f;
  QueueEvaluation(f);
  // Yes on an untitled universe cannot save at once. It goes through the file dialog first, and
  // the quit follows only after the file has been written.
  f.term.Keys({"Alt+X", "y"});
  f.term.Then([&] { EXPECT_TRUE(f.term.Contains(" Save Database As ")) << f.Screen(); });
  f.term.Type("saved.dtb");
  f.term.Key(ui::kKeyEnter);
  f.Start();
  f.Run();
  EXPECT_EQ(f.app->EndState(), ui::cmQuit);
  EXPECT_EQ(f.fs.FileSize(f.dir.File("saved.dtb")), 70012u);
}

TEST(UnsavedChanges, AFailedOrCancelledSaveDoesNotQuit) {
  AppFixture f;
  QueueEvaluation(f);
  f.term.Keys({"Alt+X", "y", "Esc"});  // the file dialog cancelled
  // The name is set by a queued step, after the first attempt. Set any earlier, the first Yes
  // would have had a file to save to and the dialog that is cancelled here would not appear. The
  // second attempt then fails in the write itself.
  f.term.Then([&] { f.store.DatabaseFile = f.dir.File("full.dtb"); });
  f.term.Then([&] { f.fs.failWrites = true; });
  f.term.Keys({"Alt+X", "y"});
  f.term.Then([&] { EXPECT_TRUE(f.term.Contains("Could not save full.dtb")) << f.Screen(); });
  f.term.Key(ui::kKeyEnter);
  f.Start();
  f.Run();
  EXPECT_NE(f.app->EndState(), ui::cmQuit);
}

TEST(UnsavedChanges, NewAndOpenAskFirst) {
  test::TempDir other;
  // The hot letters of New and Open in the File menu, which have to guard the changes in the same
  // way.
  for (const char* command : {"n", "o"}) {
    AppFixture f;
    // The file holds 1000 sectors and the fixture's universe 5000, so the sector count shows later
    // whether the open took place.
    test::WriteFileBytes(f.dir.File("small.dtb"), EmptyDatabase(0));
    QueueEvaluation(f);
    f.term.Keys({"Alt+F", command});
    f.term.Then([&] { EXPECT_TRUE(f.term.Contains("Save changes to untitled?")) << f.Screen(); });
    f.term.Key(ui::kKeyEsc);
    f.term.Then([&] {
      EXPECT_FALSE(f.term.Contains("Create New Database")) << command << f.Screen();
      EXPECT_FALSE(f.term.Contains("Open Database")) << command << f.Screen();
      // Cancelling must leave the changes unsaved and still marked, so the same command can ask
      // again below.
      EXPECT_TRUE(f.app->UnsavedChanges());
    });
    f.term.Keys({"Alt+F", command, "n"});  // No: go on without saving
    if (std::string(command) == "n") {
      f.term.Then([&] { EXPECT_TRUE(f.term.Contains("Create New Database")) << f.Screen(); });
      // Alt+O accepts the dialog with its preset values, which give 1000 sectors.
      f.term.Keys({"Alt+O"});
      f.term.Then([&] {
        EXPECT_EQ(f.store.SectorCount(), 1000);
        EXPECT_TRUE(f.term.Row(0).ends_with(" untitled* ")) << "a new universe is unsaved";
      });
    } else {
      f.term.Type("small.dtb");
      f.term.Key(ui::kKeyEnter);
      f.term.Then([&] {
        EXPECT_EQ(f.store.SectorCount(), 1000);
        // An opened file matches what is on disk and has no star, unlike the new universe in the
        // other branch.
        EXPECT_TRUE(f.term.Row(0).ends_with(" small.dtb ")) << f.Screen();
      });
    }
    f.Start();
    f.Run();
  }
}

TEST(SaveAs, AskingBeforeReplacingAnotherFile) {
  struct Case {
    const char* answer;
    bool replaced;
  };
  // No and Esc must both leave the file as it was; Yes alone replaces it.
  for (const Case c : {Case{"n", false}, Case{"Esc", false}, Case{"y", true}}) {
    AppFixture f;
    test::WriteFileBytes(f.dir.File("other.dtb"), "precious");
    f.term.Keys({"Alt+F", "Down", "Down", "Down", "Enter"});
    f.term.Type("other.dtb");
    f.term.Key(ui::kKeyEnter);
    f.term.Then([&] {
      EXPECT_TRUE(f.term.Contains("other.dtb already exists. Replace it?")) << f.Screen();
    });
    f.term.Keys({c.answer});
    f.Start();
    f.Run();
    EXPECT_EQ(test::ReadFileBytes(f.dir.File("other.dtb")) != "precious", c.replaced) << c.answer;
    // The current file name may change only together with a successful replacement. Otherwise a
    // later plain save would go to the file the user had just declined to replace.
    EXPECT_EQ(f.store.DatabaseFile == f.dir.File("other.dtb"), c.replaced) << c.answer;
  }
}

TEST(SaveAs, TheCurrentDatabaseIsReplacedWithoutAsking) {
  AppFixture f;
  test::WriteFileBytes(f.dir.File("mine.dtb"), "old");
  // The typed name leads to the file that is already current, so its existence is no reason to
  // ask.
  f.store.DatabaseFile = f.dir.File("mine.dtb");
  f.term.Keys({"Alt+F", "Down", "Down", "Down", "Enter"});
  f.term.Type("mine.dtb");
  f.term.Key(ui::kKeyEnter);
  f.term.Then([&] { EXPECT_FALSE(f.term.Contains("Replace it?")) << f.Screen(); });
  f.Start();
  f.Run();
  // The size of a full database shows that the three old bytes were really replaced.
  EXPECT_EQ(f.fs.FileSize(f.dir.File("mine.dtb")), 70012u);
}

}  // namespace
}  // namespace nvq
