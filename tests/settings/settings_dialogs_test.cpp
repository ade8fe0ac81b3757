/*
 * Runs the setup, modem and sector dialogs and the loading and saving of options on a headless
 * terminal. A dialog call returns only once the dialog is closed, so keys and checks are queued
 * first, and the call then plays them. Its result says whether the values were accepted, and the
 * tests compare the caller's record after both Ok and Cancel. Refused input opens a message that
 * needs a key of its own, so such scripts hold an extra Enter. The file tests use a spy in place
 * of the real file system to look at the screen during an access and to make writes fail.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "settings/change_sectors_dialog.h"
#include "settings/modem_dialog.h"
#include "settings/options_commands.h"
#include "settings/setup_dialog.h"
#include "support/headless_app.h"
#include "support/spy_file_system.h"
#include "support/temp_dir.h"
#include "support/universe_fixture.h"

namespace nvq {
namespace {

using test::HeadlessApp;

// Dialog (10, 2) on the desktop: a control at (x, y) is at screen (x + 10, y + 3).
TEST(SetupDialog, ShowsTheOptionsAtTheirPlaces) {
  HeadlessApp h;
  Options o;
  o.OptionFlags = kOptLogOnlineActivity;
  o.AutoLoadFile.Set("demo.dtb");
  o.LogDirectory.Set("/home/u/logs/");
  h.term.Then([&] {
    EXPECT_TRUE(h.term.Contains(" Setup ")) << h.Screen();
    EXPECT_EQ(h.term.TextAt(13, 5, 23), " [ ] Database auto load") << h.Screen();
    EXPECT_EQ(h.term.TextAt(13, 6, 24), " [X] Log online activity");
    EXPECT_EQ(h.term.TextAt(13, 7, 23), " [ ] Known tunnels only");
    EXPECT_EQ(h.term.TextAt(39, 5, 10), " Filename:");
    EXPECT_EQ(h.term.TextAt(50, 5, 10), " demo.dtb ");
    EXPECT_EQ(h.term.TextAt(13, 9, 21), " Min. tunnel depth  :");
    EXPECT_EQ(h.term.TextAt(35, 9, 3), " 3 ");
    EXPECT_EQ(h.term.TextAt(13, 11, 21), " Least-amount filter:");
    EXPECT_EQ(h.term.TextAt(35, 11, 10), " 500   \xDE\x19\xDD");
    EXPECT_EQ(h.term.TextAt(13, 13, 21), " Log Directory      :");
    EXPECT_EQ(h.term.TextAt(35, 13, 15), " /home/u/logs/ ");
    // The captions are searched for within ten columns, so their exact place on the button is left
    // open.
    EXPECT_TRUE(h.term.TextAt(42, 15, 10).find("Ok") != std::string::npos);
    EXPECT_TRUE(h.term.TextAt(56, 15, 10).find("Cancel") != std::string::npos);
  });
  h.term.Key(ui::kKeyEsc);
  // The copy is compared byte by byte, which also covers the text bytes beyond the current
  // lengths.
  const Options before = o;
  EXPECT_FALSE(RunSetupDialog(h.app, o));
  EXPECT_EQ(std::memcmp(&before, &o, sizeof o), 0) << "Cancel changes nothing";
}

TEST(SetupDialog, OkStoresEveryValueExactlyAsEntered) {
  HeadlessApp h;
  Options o;
  // Longer than the name typed later, so that a leftover of it would be noticed. Index 5, checked
  // below, holds an "a" at first.
  o.AutoLoadFile.Set("old-name.dtb");
  // Focus starts on the check boxes; Tab walks the lines in insertion order.
  h.term.Keys({"Space", "Down", "Down", "Space"});  // auto load and known tunnels on
  h.term.Key(ui::kKeyTab);
  // Typing into a line just reached with Tab replaces its whole text, so nothing has to be deleted
  // first.
  h.term.Type("u.dtb");
  h.term.Key(ui::kKeyTab);
  h.term.Type("12");
  h.term.Key(ui::kKeyTab);
  h.term.Type("2500");
  h.term.Key(ui::kKeyTab);
  h.term.Type("/captures/");
  h.term.Key(ui::kKeyEnter);
  ASSERT_TRUE(RunSetupDialog(h.app, o));
  EXPECT_EQ(o.OptionFlags, kOptDatabaseAutoLoad | kOptKnownTunnelsOnly);
  EXPECT_EQ(o.AutoLoadFile.Str(), "u.dtb");
  EXPECT_EQ(o.AutoLoadFile.Text[5], '\0') << "the rest of the old name is cleared";
  EXPECT_EQ(o.MinTunnelDepth, 12);
  EXPECT_EQ(o.LeastAmount, 2500);
  EXPECT_EQ(o.LogDirectory.Str(), "/captures/");
  // Ok also records the typed amount in history list 1, from which it can be chosen again.
  EXPECT_EQ(h.app.Histories().Entries(1), std::vector<std::string>{"2500"});
}

// Counting from the check boxes, two Tabs lead to the tunnel depth and three to the least amount.
// The numbers lie one outside their limits, where a wrong comparison would show.
TEST(SetupDialog, RefusesOkWhileANumberIsOutOfRange) {
  struct Case {
    int tabs;
    const char* typed;
    const char* message;
  } cases[] = {
      {2, "21", "Enter a number from 1 to 20."},
      {2, "0", "Enter a number from 1 to 20."},
      {3, "3001", "Enter a number from 1 to 3000."},
      {3, "", "Enter a number from 1 to 3000."},
  };
  for (const Case& c : cases) {
    HeadlessApp h;
    Options o;
    for (int i = 0; i < c.tabs; ++i) h.term.Key(ui::kKeyTab);
    if (*c.typed != 0) {
      h.term.Type(c.typed);
    } else {
      // With no text to type, Delete clears the selected number. An empty line is refused like one
      // out of range.
      h.term.Key(ui::kKeyDelete);
    }
    h.term.Key(ui::kKeyEnter);
    h.term.Then([&] { EXPECT_TRUE(h.term.Contains(c.message)) << c.typed << h.Screen(); });
    // Enter closes the message, and the dialog is still there to take Esc. Had Ok been accepted in
    // the meantime, the call would return true.
    h.term.Keys({"Enter", "Esc"});
    EXPECT_FALSE(RunSetupDialog(h.app, o)) << c.typed;
    EXPECT_EQ(o.MinTunnelDepth, 3);
    EXPECT_EQ(o.LeastAmount, 500);
  }
}

TEST(ModemDialog, ChoicesBecomeTheIndicesOfTheRecord) {
  HeadlessApp h;
  ModemOptions m;
  // Parity first: Even is the fourth item; Tab moves cluster by cluster.
  h.term.Keys({"Down", "Down", "Down", "Tab", "Down", "Tab"});
  // Each Down moves one item on from index 0, so five of them give speed 5. Stop Bits is not
  // visited and keeps 0.
  h.term.Keys({"Down", "Down", "Down", "Down", "Down", "Tab", "Down", "Enter"});
  ASSERT_TRUE(RunModemDialog(h.app, m));
  EXPECT_EQ(m.Parity, 3);
  EXPECT_EQ(m.Port, 1);
  EXPECT_EQ(m.Speed, 5);
  EXPECT_EQ(m.DataBits, 1);
  EXPECT_EQ(m.StopBits, 0);
  // Reads the record as five 16-bit values in a row. Their order matters beyond this dialog, since
  // the options file stores them in the same one.
  const auto* bytes = reinterpret_cast<const std::uint16_t*>(&m);
  EXPECT_EQ((std::vector<std::uint16_t>(bytes, bytes + 5)),
            (std::vector<std::uint16_t>{3, 1, 5, 1, 0}));
}

TEST(ModemDialog, ShowsTheCurrentSettingsAndAbbruchChangesNothing) {
  for (const char* how : {"Esc", "Alt+A"}) {
    HeadlessApp h;
    ModemOptions m;
    m.Port = 2;
    m.Speed = 6;
    h.term.Then([&] {
      EXPECT_TRUE(h.term.Contains(" Modem Options ")) << h.Screen();
      EXPECT_EQ(h.term.TextAt(13, 5, 7), " Parity");
      // Indices count from 0, so port 2 is the third item, COM 3. In the same way speed 6 is
      // 19200, one step above the 9600 of index 5.
      EXPECT_EQ(h.term.TextAt(28, 8, 10), " (\x07) COM 3") << h.Screen();
      EXPECT_EQ(h.term.TextAt(42, 12, 10), " (\x07) 19200");
      EXPECT_EQ(h.term.TextAt(27, 12, 10), " Stop Bits");
      EXPECT_TRUE(h.term.TextAt(42, 16, 12).find("Abbruch") != std::string::npos) << h.Screen();
    });
    // Changes parity and port before leaving, since a cancel without changes would prove nothing.
    // Both must keep the values they had before the call.
    h.term.Keys({"Down", "Tab", "Down"});
    h.term.Key(*ui::KeyFromName(how));
    EXPECT_FALSE(RunModemDialog(h.app, m)) << how;
    EXPECT_EQ(m.Parity, 0) << how;
    EXPECT_EQ(m.Port, 2) << how;
  }
}

// Dialog (12, 3) on the desktop: a control at (x, y) is at screen (x + 12, y + 4).
TEST(ChangeSectorsDialog, ShowsTheCurrentSectorsAndOkAtOnceChangesNothing) {
  HeadlessApp h;
  test::Universe u(1000, 1000);
  u->StartSector = 17;
  u->CenterSector = 250;
  h.term.Then([&] {
    EXPECT_TRUE(h.term.Contains(" Change Sectors ")) << h.Screen();
    EXPECT_EQ(h.term.TextAt(15, 6, 22), "Start Sector        : ");
    EXPECT_EQ(h.term.TextAt(15, 8, 22), "Center Sector (Map) : ");
    EXPECT_EQ(h.term.TextAt(38, 6, 9), " 17   \xDE\x19\xDD") << h.Screen();
    EXPECT_EQ(h.term.TextAt(38, 8, 9), " 250  \xDE\x19\xDD");
  });
  // Enter accepts the dialog as it is. The call returns true, so the unchanged numbers are written
  // back and must survive the way through the text lines.
  h.term.Key(ui::kKeyEnter);
  ASSERT_TRUE(RunChangeSectorsDialog(h.app, u.store()));
  EXPECT_EQ(u->StartSector, 17);
  EXPECT_EQ(u->CenterSector, 250);
}

TEST(ChangeSectorsDialog, TheRangeIsTheUniversesSizeAndCancelKeepsBoth) {
  HeadlessApp h;
  test::Universe u(1000, 1000);
  h.term.Type("1001");
  h.term.Key(ui::kKeyEnter);
  h.term.Then(
      [&] { EXPECT_TRUE(h.term.Contains("Enter a number from 1 to 1000.")) << h.Screen(); });
  // Closes the message. What is typed next replaces the refused number, so 999 does not end up
  // behind 1001.
  h.term.Key(ui::kKeyEnter);
  h.term.Type("999");
  h.term.Key(ui::kKeyTab);
  h.term.Type("5");
  h.term.Key(ui::kKeyEsc);
  EXPECT_FALSE(RunChangeSectorsDialog(h.app, u.store()));
  EXPECT_EQ(u->StartSector, 1);
  EXPECT_EQ(u->CenterSector, 1);

  // The second script is queued only after the first call has returned, and the same dialog now
  // ends with Ok. Both sectors are stored, in contrast to the cancelled run.
  h.term.Type("999");
  h.term.Key(ui::kKeyTab);
  h.term.Type("5");
  h.term.Key(ui::kKeyEnter);
  ASSERT_TRUE(RunChangeSectorsDialog(h.app, u.store()));
  EXPECT_EQ(u->StartSector, 999);
  EXPECT_EQ(u->CenterSector, 5);
}

TEST(ChangeSectorsDialog, FiveDigitSectorsInALargeUniverse) {
  HeadlessApp h;
  test::Universe u(32767, 2000);
  // One more than the universe has. The line must take all five digits for the range check to see
  // 32768 and not 3276.
  h.term.Type("32768");
  h.term.Key(ui::kKeyEnter);
  h.term.Then(
      [&] { EXPECT_TRUE(h.term.Contains("Enter a number from 1 to 32767.")) << h.Screen(); });
  h.term.Key(ui::kKeyEnter);
  h.term.Type("3276");
  h.term.Key(ui::kKeyTab);
  // The centre line takes five digits as well. A shorter line would store 2106.
  h.term.Type("21068");
  h.term.Key(ui::kKeyEnter);
  ASSERT_TRUE(RunChangeSectorsDialog(h.app, u.store()));
  EXPECT_EQ(u->StartSector, 3276);
  EXPECT_EQ(u->CenterSector, 21068);
}

TEST(ChangeSectorsDialog, TypedSectorsAreOfferedAgainThroughHistoryListsTwoAndThree) {
  HeadlessApp h;
  test::Universe u;
  h.term.Type("4500");
  h.term.Key(ui::kKeyTab);
  h.term.Type("77");
  h.term.Key(ui::kKeyEnter);
  ASSERT_TRUE(RunChangeSectorsDialog(h.app, u.store()));
  // The two lines keep separate lists, so a start sector is not offered as a centre sector.
  EXPECT_EQ(h.app.Histories().Entries(kStartSectorHistory), std::vector<std::string>{"4500"});
  EXPECT_EQ(h.app.Histories().Entries(kCenterSectorHistory), std::vector<std::string>{"77"});

  // Puts back another value, so that the 4500 found at the end can only have come from the history
  // list.
  u->StartSector = 1;
  h.term.Type("12");
  h.term.Key(ui::kKeyDown);  // the list of the start line: "12" (just recorded), "4500"
  h.term.Then([&] { EXPECT_TRUE(h.term.Contains(" 4500")) << h.Screen(); });
  // Down moves from "12" to "4500", the first Enter takes it into the line and the second accepts
  // the dialog.
  h.term.Keys({"Down", "Enter", "Enter"});
  ASSERT_TRUE(RunChangeSectorsDialog(h.app, u.store()));
  EXPECT_EQ(u->StartSector, 4500);
}

// An application with a directory of its own and a file system that can be watched or made to
// fail. The tests pass the directory itself, and the commands add the file name, as Path() does.
struct OptionsFixture : HeadlessApp {
  test::TempDir dir;
  test::SpyFileSystem fs;
  std::string Path() const { return dir.File(kOptionsFileName); }
};

TEST(OptionsFile, SaveShowsItsBoxForHalfASecondAndWrites95Bytes) {
  OptionsFixture f;
  Options o;
  o.LeastAmount = 1234;
  ModemOptions m;
  m.Speed = 5;
  bool boxSeen = false;
  // Called from within the file access, the only moment at which the screen can show whether the
  // box was drawn before the writing began.
  f.fs.onAccess = [&](const std::string&) { boxSeen = f.term.Contains("Saving options ..."); };
  SaveOptions(f.app, f.fs, f.dir.path(), o, m);
  EXPECT_TRUE(boxSeen) << "the box is up while the file is written";
  // The pause goes through the application's clock, which here notes the lengths asked for. One
  // save must ask for exactly one pause.
  EXPECT_EQ(f.clock.sleeps, std::vector<std::chrono::milliseconds>{kOptionsBoxPause});
  EXPECT_EQ(test::ReadFileBytes(f.Path()).size(), 95u);

  Options loaded;
  ModemOptions loadedModem;
  // Replaces the hook, so boxSeen now depends on the text shown while loading. Loading pauses once
  // as well, which makes two pauses in all.
  f.fs.onAccess = [&](const std::string&) { boxSeen = f.term.Contains("Loading options ..."); };
  LoadOptions(f.app, f.fs, f.dir.path(), loaded, loadedModem);
  EXPECT_TRUE(boxSeen);
  EXPECT_EQ(loaded.LeastAmount, 1234);
  EXPECT_EQ(loadedModem.Speed, 5);
  EXPECT_EQ(f.clock.sleeps.size(), 2u);
}

TEST(OptionsFile, AMissingFileChangesNothingSilently) {
  OptionsFixture f;
  Options o;
  o.LeastAmount = 42;
  ModemOptions m;
  // No key is queued, because a missing file opens no message that would have to be closed.
  LoadOptions(f.app, f.fs, f.dir.path(), o, m);
  EXPECT_EQ(o.LeastAmount, 42);
  EXPECT_FALSE(f.term.Contains(" Error ")) << f.Screen();
}

TEST(OptionsFile, AShortOrLongFileIsReportedAndChangesNothing) {
  for (const auto& [size, message] : {std::pair<std::size_t, const char*>{60, "too short"},
                                      {96, "larger than an options file"}}) {
    OptionsFixture f;
    // The bytes are not 0, so a file taken over by mistake would show: the flags would be 1 and
    // the least amount 257.
    test::WriteFileBytes(f.Path(), std::string(size, '\x01'));
    Options o;
    ModemOptions m;
    // Queued before the call, since LoadOptions waits in its message until Enter closes it.
    f.term.Then([&] { EXPECT_TRUE(f.term.Contains(message)) << f.Screen(); });
    f.term.Key(ui::kKeyEnter);
    LoadOptions(f.app, f.fs, f.dir.path(), o, m);
    EXPECT_EQ(o.OptionFlags, 0) << size;
    EXPECT_EQ(o.LeastAmount, 500) << size;
  }
}

TEST(OptionsFile, AFailedSaveIsReportedAndKeepsTheOldFile) {
  OptionsFixture f;
  // A complete file of zeros differs from what is about to be saved, as a default record has 500
  // and 3 in it. Finding the zeros afterwards proves that the failed save neither emptied nor
  // partly overwrote the old file.
  test::WriteFileBytes(f.Path(), std::string(95, '\0'));
  f.fs.failWrites = true;
  f.term.Then([&] {
    EXPECT_TRUE(f.term.Contains("could not be saved")) << f.Screen();
    EXPECT_TRUE(f.term.Contains("device.")) << "says why" << f.Screen();
  });
  f.term.Key(ui::kKeyEnter);
  SaveOptions(f.app, f.fs, f.dir.path(), Options{}, ModemOptions{});
  EXPECT_EQ(test::ReadFileBytes(f.Path()), std::string(95, '\0'));
}

}  // namespace
}  // namespace nvq
