/*
 * Drives the file dialog with scripted keys over a real temporary directory, after direct checks
 * of wildcard matching and path clean-up. Each dialog test builds the fixture, queues keys and
 * checks on the headless terminal, and only then calls ExecView, which plays the queue in order. A
 * check queued with Then sees the screen as the keys before it left it.
 */
#include "ui/file_dialog.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "support/headless_app.h"
#include "support/temp_dir.h"
#include "ui/input_line.h"
#include "ui/list_box.h"

namespace nvq::ui {
namespace {

using test::HeadlessApp;
using test::TempDir;

// A pattern has to cover the whole name, so demo.dtbx fails *.dtb. A star may match nothing, as in
// .dtb. Each ? takes exactly one character, so NVQL01.LOG is too short for four of them. A
// semicolon separates alternatives.
TEST(Wildcards, MatchLikeTheCommandLineWithoutRegardToCase) {
  struct Case {
    const char* name;
    const char* pattern;
    bool matches;
  } cases[] = {
      {"demo.dtb", "*.dtb", true},
      {"DEMO.DTB", "*.dtb", true},
      {"demo.dtbx", "*.dtb", false},
      {".dtb", "*.dtb", true},
      {"NVQL0001.LOG", "NVQL????.LOG", true},
      {"NVQL01.LOG", "NVQL????.LOG", false},
      {"a", "*", true},
      {"abc", "a*c", true},
      {"abd", "a*c", false},
      {"", "*", true},
      {"big.nvqdb", "*.dtb;*.nvqdb", true},
      {"demo.dtb", "*.dtb;*.nvqdb", true},
      {"demo.log", "*.dtb;*.nvqdb", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(MatchesWildcard(c.name, c.pattern), c.matches) << c.name << " ~ " << c.pattern;
  }
}

// A trailing slash survives, and .. at the root stays at the root.
TEST(Paths, NormalizeDotsAndSlashes) {
  EXPECT_EQ(NormalizePath("/a/b/../c/./d"), "/a/c/d");
  EXPECT_EQ(NormalizePath("/a//b/"), "/a/b/");
  EXPECT_EQ(NormalizePath("/.."), "/");
  EXPECT_EQ(NormalizePath("/a/.."), "/");
}

// A directory with two databases (one in upper case), a text file and a sub-directory.
struct FileDialogFixture : HeadlessApp {
  // The files are written before SetWildcard names their directory, so that the listing can find
  // them.
  FileDialogFixture() : dialog(RealFileSystem(), "Open Database", "~N~ame", 113) {
    test::WriteFileBytes(dir.File("alpha.dtb"), "a");
    test::WriteFileBytes(dir.File("Beta.DTB"), "b");
    test::WriteFileBytes(dir.File("notes.txt"), "c");
    std::filesystem::create_directory(dir.File("sub"));
    test::WriteFileBytes(dir.File("sub/inner.dtb"), "d");
    std::filesystem::create_directory(dir.File(".hidden"));
    dialog.SetWildcard(dir.path() + "*.dtb");
  }
  // The list's rows begin on screen row 9 at column 18.
  std::string ListRow(int i) const { return term.TextAt(18, 9 + i, 12); }

  TempDir dir;
  FileDialog dialog;
};

TEST(FileDialog, ListsDirectoriesAndTheMatchingFiles) {
  FileDialogFixture f;
  f.term.Then([&] {
    EXPECT_TRUE(f.term.Contains(" Open Database ")) << f.Screen();
    // Directories come before files, and .hidden is left out. Files sort without regard to case;
    // in byte order Beta.DTB would precede alpha.dtb.
    EXPECT_EQ(f.ListRow(0), "../         ") << f.Screen();
    EXPECT_EQ(f.ListRow(1), "sub/        ");
    EXPECT_EQ(f.ListRow(2), "alpha.dtb   ");
    EXPECT_EQ(f.ListRow(3), "Beta.DTB    ");
    EXPECT_EQ(f.ListRow(4), "            ");
    EXPECT_EQ(f.dialog.NameLine().Text(), "*.dtb");
    EXPECT_TRUE(f.term.Contains(" Name")) << "the input label";
  });
  f.term.Key(kKeyEsc);
  EXPECT_EQ(f.app.ExecView(f.dialog), cmCancel);
}

TEST(FileDialog, ChoosingAFileInTheListGivesItsFullPath) {
  FileDialogFixture f;
  // The list starts on ../, so two steps down pass sub/ and reach alpha.dtb, and the name line
  // follows.
  f.term.Keys({"Tab", "Down", "Down"});
  f.term.Then([&] { EXPECT_EQ(f.dialog.NameLine().Text(), "alpha.dtb"); });
  f.term.Key(kKeyEnter);
  EXPECT_EQ(f.app.ExecView(f.dialog), cmOK);
  EXPECT_EQ(f.dialog.FileName(), f.dir.File("alpha.dtb"));
  EXPECT_EQ(f.app.Histories().Entries(113), std::vector<std::string>{f.dir.File("alpha.dtb")});
}

TEST(FileDialog, ATypedNameCountsFromTheListedDirectory) {
  FileDialogFixture f;
  // Typing replaces the pattern in the name line, and the file need not exist.
  f.term.Type("new.dtb");
  f.term.Key(kKeyEnter);
  EXPECT_EQ(f.app.ExecView(f.dialog), cmOK);
  EXPECT_EQ(f.dialog.FileName(), f.dir.File("new.dtb"));
}

TEST(FileDialog, AWildcardOrADirectoryListsInsteadOfChoosing) {
  FileDialogFixture f;
  f.term.Type("*.txt");
  f.term.Key(kKeyEnter);
  f.term.Then([&] {
    EXPECT_EQ(f.ListRow(2), "notes.txt   ") << f.Screen();
    EXPECT_EQ(f.dialog.Pattern(), "*.txt");
  });
  f.term.Type("sub");
  f.term.Key(kKeyEnter);
  f.term.Then([&] {
    // The pattern *.txt outlives the change of directory, so inner.dtb stays out of the list.
    EXPECT_EQ(f.dialog.Directory(), f.dir.File("sub/"));
    EXPECT_EQ(f.ListRow(0), "../         ") << f.Screen();
    EXPECT_EQ(f.ListRow(1), "            ") << "no .txt in sub";
  });
  f.term.Key(kKeyEsc);
  EXPECT_EQ(f.app.ExecView(f.dialog), cmCancel);
}

TEST(FileDialog, EnterOnADirectoryGoesIntoIt) {
  FileDialogFixture f;
  f.term.Keys({"Tab", "Down", "Enter"});
  f.term.Then([&] { EXPECT_EQ(f.ListRow(1), "inner.dtb   ") << f.Screen(); });
  // The new list starts at ../ again and keeps the focus, so one Down reaches inner.dtb.
  f.term.Keys({"Down", "Enter"});
  EXPECT_EQ(f.app.ExecView(f.dialog), cmOK);
  EXPECT_EQ(f.dialog.FileName(), f.dir.File("sub/inner.dtb"));
}

TEST(FileDialog, ANameInAMissingDirectoryIsRefusedWithAMessage) {
  FileDialogFixture f;
  f.term.Type("nowhere/x.dtb");
  f.term.Key(kKeyEnter);
  f.term.Then([&] { EXPECT_TRUE(f.term.Contains("No such directory")) << f.Screen(); });
  // Enter closes the message; Esc then cancels the dialog, which is still open.
  f.term.Keys({"Enter", "Esc"});
  EXPECT_EQ(f.app.ExecView(f.dialog), cmCancel);
  EXPECT_TRUE(f.dialog.FileName().empty());
}

}  // namespace
}  // namespace nvq::ui
