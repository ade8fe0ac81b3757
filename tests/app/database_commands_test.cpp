/*
 * Plays scripted keys into the whole application on a headless terminal and checks what saving,
 * opening, creating and automatically loading a database do to the screen, the store and the
 * files. A test queues keys and Then() checks in the order they are to happen, then calls Start()
 * and Run(); checks written after Run() see the final state. The store's DatabaseFile ties the
 * commands together: opening or saving sets it, a new universe clears it, and F2 asks for a name
 * only while it is empty. Options and databases for automatic loading must be on disk before
 * Start(), because they are read there.
 */
#include "app/database_commands.h"

#include <gtest/gtest.h>

#include "settings/options.h"
#include "support/app_fixture.h"
#include "support/universe_fixture.h"
#include "universe/database_file.h"
#include "universe/new_database.h"

namespace nvq {
namespace {

using test::AppFixture;

// A small universe saved as a file: 1000 sectors, one port, one area.
std::string SmallDatabase() {
  // The content is fixed, so every call gives the same bytes. Tests rely on this when they compare
  // a saved file, or its size, with a fresh call.
  test::Universe u(1000, 1000);
  u.Link(1, 2);
  u.Port(2, 1, -100, 200, 300);
  u->AddSectorToArea(2, "Home");
  return EncodeDatabase(u.store());
}

TEST(SaveDatabase, F2OnANewUniverseAsksForANameThenSavesUnderIt) {
  AppFixture f;
  bool boxSeen = false;
  // The hook runs during file access, the only time the status box can be seen; by the next Then()
  // it could already be gone.
  f.fs.onAccess = [&](const std::string& path) {
    if (path.ends_with(".dtb")) boxSeen = f.term.Contains("Saving database...");
  };
  f.term.Key(ui::FunctionKey(2));
  f.term.Then([&] {
    EXPECT_TRUE(f.term.Contains(" Save Database As ")) << f.Screen();
    EXPECT_TRUE(f.term.Contains(f.dir.path() + "*.dtb"))
        << "the dialog lists the program's directory";
  });
  f.term.Type("first.dtb");
  f.term.Key(ui::kKeyEnter);
  f.term.Then([&] {
    EXPECT_TRUE(boxSeen) << "the status box is up while the file is written";
    // 70012 bytes are the 5000 sectors the program starts with: 12 + 5000 * 14.
    EXPECT_EQ(f.fs.FileSize(f.dir.File("first.dtb")), 70012u);
    EXPECT_EQ(f.store.DatabaseFile, f.dir.File("first.dtb"));
    // Cleared so that the second save has to show the box again by itself.
    boxSeen = false;
  });
  f.term.Key(ui::FunctionKey(2));  // now under the remembered name, without a dialog
  f.term.Then([&] {
    EXPECT_FALSE(f.term.Contains(" Save Database As ")) << f.Screen();
    EXPECT_TRUE(boxSeen);
  });
  f.Start();
  f.Run();
}

TEST(SaveDatabase, AUniverseTooLargeForTheDtbIsOfferedTheNvqdbOnly) {
  AppFixture f;
  f.term.Then([&] {
    ASSERT_TRUE(CreateNewUniverse(f.store, 12000, 8000).ok());
    // Both warps lie above 5000, the largest .dtb universe, so reading 12000 back below proves
    // that the large numbers survive the file.
    f.store.WriteSectorFrom(SectorRecord{1, 1, {11999, 12000}}, 11000);
  });
  f.term.Key(ui::FunctionKey(2));
  f.term.Then([&] {
    EXPECT_TRUE(f.term.Contains(f.dir.path() + "*.nvqdb")) << f.Screen();
    EXPECT_FALSE(f.term.Contains("*.dtb")) << f.Screen();
  });
  // The list offers only *.nvqdb, but a name can still be typed. The typed ending picks the
  // format, so this one is refused and no file appears.
  f.term.Type("big.dtb");
  f.term.Key(ui::kKeyEnter);
  f.term.Then([&] {
    EXPECT_TRUE(f.term.Contains("Could not save big.dtb: a .dtb file holds")) << f.Screen();
    EXPECT_FALSE(f.fs.FileSize(f.dir.File("big.dtb")));
  });
  f.term.Key(ui::kKeyEnter);
  // F2 must ask again here: the refused name was not remembered, otherwise the next typed name
  // would have no dialog to go to.
  f.term.Key(ui::FunctionKey(2));
  f.term.Type("big.nvqdb");
  f.term.Key(ui::kKeyEnter);
  f.term.Then([&] {
    EXPECT_EQ(f.store.DatabaseFile, f.dir.File("big.nvqdb")) << f.Screen();
    // Made with 1000 sectors on purpose, so that the 12000 checked below can only come from the
    // file.
    test::Universe loaded(1000, 1000);
    ASSERT_TRUE(LoadDatabase(f.fs, f.dir.File("big.nvqdb"), loaded.store()).ok());
    EXPECT_EQ(loaded->SectorCount(), 12000);
    EXPECT_EQ(test::Field(loaded.Sector(11000).Warps[1]), 12000);
  });
  f.Start();
  f.Run();
}

TEST(SaveDatabase, SaveAsAlwaysAsksAndCancelWritesNothing) {
  AppFixture f;
  f.store.DatabaseFile = f.dir.File("known.dtb");
  // Save and Save as share the hot letter S, so the item is reached by arrows: Open, New, Save,
  // Save as is three steps down.
  f.term.Keys({"Alt+F", "Down", "Down", "Down", "Enter"});
  f.term.Then([&] { EXPECT_TRUE(f.term.Contains(" Save Database As ")) << f.Screen(); });
  f.term.Key(ui::kKeyEsc);
  f.Start();
  f.Run();
  // The file was never created; only its name was set. Finding none afterwards shows that Esc
  // wrote nothing, neither under a new name nor under the known one.
  EXPECT_FALSE(f.fs.FileSize(f.dir.File("known.dtb")));
  EXPECT_EQ(f.store.DatabaseFile, f.dir.File("known.dtb"));
}

TEST(SaveDatabase, AFailedSaveIsReportedAndKeepsTheOldFile) {
  AppFixture f;
  test::WriteFileBytes(f.dir.File("kept.dtb"), "old");
  f.store.DatabaseFile = f.dir.File("kept.dtb");
  // From here on writes through the application's file system fail as on a full disk.
  // WriteFileBytes above has already put the old file in place.
  f.fs.failWrites = true;
  f.term.Key(ui::FunctionKey(2));
  f.term.Then([&] {
    EXPECT_TRUE(f.term.Contains("Could not save kept.dtb:")) << f.Screen();
    EXPECT_TRUE(f.term.Contains("No space left on device"));
  });
  f.term.Key(ui::kKeyEnter);
  f.Start();
  f.Run();
  // The old bytes must survive whole, so a save may not empty or cut the existing file before the
  // new content is written.
  EXPECT_EQ(test::ReadFileBytes(f.dir.File("kept.dtb")), "old");
}

// Another program (nvq-cli, or a second nvq) writes the file while this one has it open.
TEST(SaveDatabase, AFileChangedByAnotherProgramIsSavedOverOnlyWhenTheUserSaysYes) {
  AppFixture f;
  test::WriteFileBytes(f.dir.File("small.dtb"), SmallDatabase());
  f.term.Key(ui::FunctionKey(3));
  f.term.Type("small.dtb");
  f.term.Key(ui::kKeyEnter);
  // Done inside the script because it has to come after the program has read the file. The other
  // universe has 2000 sectors, so its size, 12 + 2000 * 14 = 28012, cannot be mistaken for that of
  // the 1000-sector one.
  f.term.Then([&] {
    test::Universe other(2000, 1000);
    test::WriteFileBytes(f.dir.File("small.dtb"), EncodeDatabase(other.store()));
  });
  f.term.Key(ui::FunctionKey(2));
  f.term.Then([&] {
    EXPECT_TRUE(f.term.Contains("small.dtb was changed by another program. Save over it?"))
        << f.Screen();
    EXPECT_TRUE(f.term.Contains("Save over it?"));
  });
  f.term.Key(ui::AltKey('n'));
  f.term.Then([&] {
    EXPECT_EQ(f.fs.FileSize(f.dir.File("small.dtb")), 28012u) << "the other program's file";
  });
  // Answering no does not accept the other program's version: the next save must ask the same
  // question again.
  f.term.Key(ui::FunctionKey(2));
  f.term.Then([&] { EXPECT_TRUE(f.term.Contains("Save over it?")) << f.Screen(); });
  f.term.Key(ui::AltKey('y'));
  // The comparison also shows that loading and saving an unchanged universe gives back the same
  // bytes.
  f.term.Then([&] { EXPECT_EQ(test::ReadFileBytes(f.dir.File("small.dtb")), SmallDatabase()); });
  f.term.Key(ui::FunctionKey(2));  // saved by this program last: no question
  f.term.Then([&] { EXPECT_FALSE(f.term.Contains("Save over it?")) << f.Screen(); });
  f.Start();
  f.Run();
}

TEST(SaveDatabase, AFileThatAnotherProgramIsChangingIsNotSavedOver) {
  AppFixture f;
  test::WriteFileBytes(f.dir.File("busy.dtb"), "old");
  f.store.DatabaseFile = f.dir.File("busy.dtb");
  // Plays the other program. The result is kept in a variable because the lock must still be held
  // when F2 tries to save.
  const LockAttempt other = RealFileSystem().TryLock(f.dir.File("busy.dtb"));
  ASSERT_EQ(other.status, LockStatus::kLocked);
  f.term.Key(ui::FunctionKey(2));
  f.term.Then(
      [&] { EXPECT_TRUE(f.term.Contains("Could not save busy.dtb: it is being")) << f.Screen(); });
  f.term.Key(ui::kKeyEnter);
  f.Start();
  f.Run();
  EXPECT_EQ(test::ReadFileBytes(f.dir.File("busy.dtb")), "old");
}

TEST(OpenDatabase, F3ChoosesADatabaseOfTheProgramsDirectory) {
  AppFixture f;
  test::WriteFileBytes(f.dir.File("small.dtb"), SmallDatabase());
  test::WriteFileBytes(f.dir.File("other.txt"), "x");
  f.term.Key(ui::FunctionKey(3));
  f.term.Then([&] {
    EXPECT_TRUE(f.term.Contains(" Open Database ")) << f.Screen();
    EXPECT_TRUE(f.term.Contains("small.dtb"));
    EXPECT_FALSE(f.term.Contains("other.txt"));
  });
  // Tab goes from the name line to the file list, so this opens the database without typing its
  // name.
  f.term.Keys({"Tab", "Down", "Enter"});
  f.Start();
  f.Run();
  EXPECT_EQ(f.store.SectorCount(), 1000);
  EXPECT_EQ(f.store.PortCount(), 1);
  EXPECT_EQ(f.store.AreaCount(), 1);
  EXPECT_EQ(f.store.DatabaseFile, f.dir.File("small.dtb"));
}

TEST(OpenDatabase, F2AfterAnOpenWritesTheOpenedFileWithoutADialog) {
  AppFixture f;
  test::WriteFileBytes(f.dir.File("small.dtb"), SmallDatabase());
  f.term.Key(ui::FunctionKey(3));
  f.term.Type("small.dtb");
  f.term.Key(ui::kKeyEnter);
  // Changed straight in the store after the open, so that the saved file differs from the one
  // loaded and the write can be proved.
  f.term.Then([&] { f.store.CenteredResume = 77; });
  f.term.Key(ui::FunctionKey(2));
  f.term.Then([&] { EXPECT_FALSE(f.term.Contains(" Save Database As ")) << f.Screen(); });
  f.Start();
  f.Run();
  const std::string bytes = test::ReadFileBytes(f.dir.File("small.dtb"));
  // Stops the test on a wrong size, so the byte read next is known to exist.
  ASSERT_EQ(bytes.size(), SmallDatabase().size());
  EXPECT_EQ(bytes[4], 77) << "CenteredResume as changed after the open";
}

TEST(OpenDatabase, AFileThatIsNoDatabaseIsReportedAndChangesNothing) {
  AppFixture f;
  test::WriteFileBytes(f.dir.File("bad.dtb"), "tiny");
  f.store.DatabaseFile = f.dir.File("before.dtb");
  f.term.Key(ui::FunctionKey(3));
  f.term.Type("bad.dtb");
  f.term.Key(ui::kKeyEnter);
  f.term.Then([&] { EXPECT_TRUE(f.term.Contains("bad.dtb was not loaded:")) << f.Screen(); });
  f.term.Key(ui::kKeyEnter);
  f.Start();
  f.Run();
  // 5000 sectors are the universe from the start of the program. A failed load must leave both it
  // and the remembered name, or a later F2 would save to the wrong file.
  EXPECT_EQ(f.store.SectorCount(), 5000);
  EXPECT_EQ(f.store.DatabaseFile, f.dir.File("before.dtb"));
}

TEST(OpenDatabase, AFileThatCannotBeOpenedIsReportedWithTheSystemsReason) {
  AppFixture f;
  f.term.Key(ui::FunctionKey(3));
  f.term.Type("missing.dtb");
  f.term.Key(ui::kKeyEnter);
  f.term.Then([&] {
    EXPECT_TRUE(f.term.Contains(" Error ")) << f.Screen();
    EXPECT_TRUE(f.term.Contains("missing.dtb: No such file or directory")) << f.Screen();
  });
  f.term.Key(ui::kKeyEnter);
  f.Start();
  f.Run();
  // The typed name must not be remembered after the failure, since F2 would then create that file
  // without asking.
  EXPECT_TRUE(f.store.DatabaseFile.empty());
}

TEST(NewDatabase, TheDialogShowsItsTextsAndOkGivesTheChosenSize) {
  AppFixture f;
  f.store.DatabaseFile = f.dir.File("old.dtb");
  f.store.StartSector = 4500;
  f.term.Keys({"Alt+F", "n"});
  // Dialog (9, 2) on the desktop: a control at (x, y) is at screen (x + 9, y + 3).
  f.term.Then([&] {
    EXPECT_TRUE(f.term.Contains(" Create New Database ")) << f.Screen();
    // The control at (4, 2) in the dialog is found here: 4 + 9 = 13 and 2 + 3 = 5.
    EXPECT_EQ(f.term.TextAt(13, 5, 44), "Warning! This will clear all data in memory.");
    EXPECT_EQ(f.term.TextAt(12, 8, 37), " Total number of sectors in the game:");
    // The sector buttons take rows 8 to 12, for 1000 to 5000 in steps of 1000; \x07 is the mark in
    // the chosen button.
    EXPECT_EQ(f.term.TextAt(51, 8, 9), " (\x07) 1000");
    EXPECT_EQ(f.term.TextAt(51, 12, 9), " ( ) 5000");
    EXPECT_EQ(f.term.TextAt(12, 10, 25), " Maximum number of ports:");
    EXPECT_EQ(f.term.TextAt(38, 10, 9), " (\x07) 1000");
    EXPECT_EQ(f.term.TextAt(38, 11, 9), " ( ) 2000");
    EXPECT_TRUE(f.term.TextAt(12, 12, 10).find("Ok") != std::string::npos);
    EXPECT_TRUE(f.term.TextAt(24, 12, 10).find("Cancel") != std::string::npos);
  });
  f.term.Keys({"Down", "Down", "Tab", "Down", "Alt+O"});  // 3000 sectors, 2000 ports
  // DatabaseFile was old.dtb before, yet F2 has to ask for a name: a new universe drops the old
  // one, so that the old file is not overwritten by an empty universe.
  f.term.Key(ui::FunctionKey(2));
  f.term.Then([&] { EXPECT_TRUE(f.term.Contains(" Save Database As ")) << f.Screen(); });
  f.term.Type("three.dtb");
  f.term.Key(ui::kKeyEnter);
  f.Start();
  f.Run();
  EXPECT_EQ(f.store.SectorCount(), 3000);
  EXPECT_EQ(f.store.MaxPorts(), 2000);
  // The start sector stays at 4500 although the universe now ends at 3000, so code that uses it
  // cannot take it to be in range.
  EXPECT_EQ(f.store.StartSector, 4500);
  // 12 + 3000 * 14 = 42012.
  EXPECT_EQ(f.fs.FileSize(f.dir.File("three.dtb")), 42012u);
}

TEST(NewDatabase, AnyOtherSizeTypedBelowTheButtonsWins) {
  AppFixture f;
  f.term.Keys({"Alt+F", "n"});
  f.term.Then([&] {
    EXPECT_EQ(f.term.TextAt(12, 14, 38), " Or any number of sectors, 0 for none:") << f.Screen();
    EXPECT_EQ(f.term.TextAt(12, 15, 36), " Or any number of ports, 0 for none:");
  });
  // From the sector buttons: the port buttons, Ok, Cancel, the sectors line, the ports line.
  f.term.Keys({"Tab", "Tab", "Tab", "Tab", "Backspace"});
  // The line holds a 0 at first, which means none; the Backspace before took it away so that the
  // number typed is the whole value.
  f.term.Type("20000");
  f.term.Keys({"Tab", "Backspace"});
  f.term.Type("8000");
  f.term.Keys({"Alt+O"});
  f.term.Then([&] {
    EXPECT_EQ(f.store.SectorCount(), 20000);
    EXPECT_EQ(f.store.MaxPorts(), 8000);
  });
  // Such a universe is never written to a .dtb: the refusal says why.
  f.term.Key(ui::FunctionKey(2));
  f.term.Type("big.dtb");
  f.term.Key(ui::kKeyEnter);
  f.term.Then([&] {
    EXPECT_TRUE(f.term.Contains("Could not save big.dtb")) << f.Screen();
    EXPECT_FALSE(f.fs.FileSize(f.dir.File("big.dtb")).has_value());
  });
  f.term.Key(ui::kKeyEnter);
  // Only the ports typed: the sector buttons count. The unsaved universe is left unsaved.
  f.term.Keys({"Alt+F", "n", "n", "Down", "Tab", "Tab", "Tab", "Tab", "Tab", "Backspace"});
  // The sectors line keeps its 0 this time, so the button chosen with Down, 2000, gives the
  // sectors while the ports come from the typed number.
  f.term.Type("30000");
  f.term.Keys({"Alt+O"});
  f.Start();
  f.Run();
  EXPECT_EQ(f.store.SectorCount(), 2000);
  EXPECT_EQ(f.store.MaxPorts(), 30000);
}

TEST(NewDatabase, AcceptedUntouchedItIsAThousandSectorsAndEscChangesNothing) {
  AppFixture f;
  f.store.DatabaseFile = f.dir.File("old.dtb");
  // Down moves the choice to 2000 before Esc. The dialog opened next must start at 1000 again, so
  // a cancelled choice may not be kept.
  f.term.Keys({"Alt+F", "n", "Down", "Esc"});
  f.term.Then([&] {
    EXPECT_EQ(f.store.SectorCount(), 5000);
    EXPECT_EQ(f.store.DatabaseFile, f.dir.File("old.dtb"));
  });
  f.term.Keys({"Alt+F", "n", "Alt+O"});
  f.Start();
  f.Run();
  EXPECT_EQ(f.store.SectorCount(), 1000);
  EXPECT_EQ(f.store.MaxPorts(), 1000);
  EXPECT_TRUE(f.store.DatabaseFile.empty());
}

TEST(NewDatabase, EnterPressesOkTheDefaultButton) {
  AppFixture f;
  // Enter is pressed while the sector buttons still have the focus, and takes the second of them,
  // 2000.
  f.term.Keys({"Alt+F", "n", "Down", "Enter"});
  f.Start();
  f.Run();
  EXPECT_EQ(f.store.SectorCount(), 2000);
}

void WriteOptions(AppFixture& f, std::uint8_t flags, const std::string& autoLoad) {
  Options o;
  o.OptionFlags = flags;
  o.AutoLoadFile.Set(autoLoad);
  // A failed ASSERT leaves only this helper and the calling test goes on, so a test that follows
  // may then fail on missing options.
  ASSERT_EQ(SaveOptionsFile(f.fs, f.dir.File(kOptionsFileName), o, ModemOptions{}).status,
            OptionsFileStatus::kOk);
}

TEST(AutomaticLoading, TheOptionsDatabaseOpensAtStartWhenTheFlagIsSet) {
  AppFixture f;
  test::WriteFileBytes(f.dir.File("auto.dtb"), SmallDatabase());
  WriteOptions(f, kOptDatabaseAutoLoad, "auto.dtb");
  // There is no Run() here: the load is complete when Start() returns.
  f.Start();
  EXPECT_EQ(f.store.SectorCount(), 1000);
  // The options hold only the bare file name; it is looked up in the program's directory and
  // remembered with its full path.
  EXPECT_EQ(f.store.DatabaseFile, f.dir.File("auto.dtb"));
}

TEST(AutomaticLoading, RunsAfterTheOptionsAndLeavesTheStartSector) {
  AppFixture f;
  test::WriteFileBytes(f.dir.File("auto.dtb"), SmallDatabase());
  WriteOptions(f, kOptDatabaseAutoLoad, "auto.dtb");
  f.store.StartSector = 4500;
  f.store.CenterSector = 4500;
  std::vector<std::string> seen;  // each file read, with the box that was up meanwhile
  // Set after the files are written, so that the list holds only what the program itself reads at
  // the start. The order of the entries proves that the options come first, and each must be read
  // under its own box.
  f.fs.onAccess = [&](const std::string& path) {
    const std::string box = f.term.Contains("Loading options ...")   ? "options box"
                            : f.term.Contains("Opening database...") ? "database box"
                                                                     : "no box";
    // Cutting off the directory leaves the bare name, because the directory path ends with its
    // separator.
    seen.push_back(path.substr(f.dir.path().size()) + ": " + box);
  };
  f.Start();
  EXPECT_EQ(seen,
            (std::vector<std::string>{"nvqplans.cfg: options box", "auto.dtb: database box"}));
  EXPECT_EQ(f.store.SectorCount(), 1000);
  // 4500 does not exist in the loaded universe of 1000 sectors and is kept all the same.
  EXPECT_EQ(f.store.StartSector, 4500) << "a smaller universe does not move the start sector";
  EXPECT_EQ(f.store.CenterSector, 4500);
}

TEST(AutomaticLoading, AMissingFileIsReported) {
  AppFixture f;
  WriteOptions(f, kOptDatabaseAutoLoad, "gone.dtb");
  f.term.Then(
      [&] { EXPECT_TRUE(f.term.Contains("gone.dtb: No such file or directory")) << f.Screen(); });
  f.term.Key(ui::kKeyEnter);
  // One Enter has to be enough: the failure is reported once, and no second box may follow.
  f.term.Then([&] { EXPECT_FALSE(f.term.Contains(" Error ")) << f.Screen(); });
  f.Start();
  f.Run();
  EXPECT_EQ(f.store.SectorCount(), 5000);
  EXPECT_TRUE(f.store.DatabaseFile.empty());
}

TEST(AutomaticLoading, DoesNothingWithoutTheFlagOrWithoutAName) {
  for (auto [flags, name] : {std::pair<std::uint8_t, std::string>{0, "auto.dtb"},
                             std::pair<std::uint8_t, std::string>{kOptDatabaseAutoLoad, ""}}) {
    AppFixture f;
    // The file is there in both cases, so only the missing flag or the empty name can keep it from
    // being loaded.
    test::WriteFileBytes(f.dir.File("auto.dtb"), SmallDatabase());
    WriteOptions(f, flags, name);
    f.Start();
    EXPECT_EQ(f.store.SectorCount(), 5000) << name;
    EXPECT_TRUE(f.store.DatabaseFile.empty()) << name;
    // Without this check the test would also pass if the options file had been ignored altogether.
    EXPECT_EQ(f.app->GetOptions().OptionFlags, flags) << "the options were read";
  }
}

TEST(AutomaticLoading, LoadOptionsDoesNotRunItAgain) {
  AppFixture f;
  test::WriteFileBytes(f.dir.File("auto.dtb"), SmallDatabase());
  WriteOptions(f, kOptDatabaseAutoLoad, "auto.dtb");
  f.Start();
  ASSERT_EQ(f.store.SectorCount(), 1000);
  // Down picks 2000 sectors, a size that differs from the 1000 in auto.dtb. If loading the options
  // ran the automatic load again, the count at the end would be 1000.
  f.term.Keys({"Alt+F", "n", "Down", "Alt+O"});  // a 2000-sector universe
  f.term.Keys({"Alt+P", "l"});
  f.Run();
  EXPECT_EQ(f.store.SectorCount(), 2000);
  EXPECT_EQ(f.app->GetOptions().OptionFlags, kOptDatabaseAutoLoad);
}

TEST(EvaluateCommands, AFileThatCannotBeOpenedIsReportedWithTheSystemsReason) {
  // The letters choose Evaluate log and Evaluate CIM, which must report a missing file in the same
  // way.
  for (const char* letter : {"l", "c"}) {
    AppFixture f;
    f.term.Keys({"Alt+F", letter});
    f.term.Type(f.dir.File("nosuch.log"));
    f.term.Key(ui::kKeyEnter);
    f.term.Then([&] {
      EXPECT_TRUE(f.term.Contains("nosuch.log: No such file or directory")) << letter << f.Screen();
    });
    f.term.Key(ui::kKeyEnter);
    f.term.Then([&] { EXPECT_FALSE(f.term.Contains("No such file")) << letter << f.Screen(); });
    f.Start();
    f.Run();
    // A failed evaluation must not count as a change, or the user would be asked to save a
    // universe that is as it was.
    EXPECT_FALSE(f.app->UnsavedChanges());
  }
}

}  // namespace
}  // namespace nvq
