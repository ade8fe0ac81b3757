/*
 * Checks the application's frame: the menu tree and status line as data, the same menus as drawn
 * on the screen, and the way keys and commands reach their dialogs and windows. Menu bar and
 * status line come from functions that need no running application, so their tests compare them
 * item by item. The screen tests queue keys and checks on a headless terminal and play them with
 * Run(), while others call Dispatch() directly after Start(). A menu change usually needs both the
 * expected tree and the expected pull-down rows changed with it.
 */
#include "app/universe_app.h"

#include <gtest/gtest.h>

#include <sstream>

#include "app/commands.h"
#include "support/app_fixture.h"

namespace nvq {
namespace {

using test::AppFixture;
using ui::AltKey;
using ui::FunctionKey;

// One line per item: text, shortcut text, key name and command; "---" for separators; the
// items of a submenu follow its line indented.
void Describe(const std::vector<ui::MenuItem>& items, const std::string& indent,
              std::vector<std::string>& out) {
  // Shortcut text and key are kept apart on purpose: the first is only shown, the second is what
  // works. Exit, for example, shows Alt-X and is bound to Alt+X, and a mismatch between the two
  // would be seen in the list.
  for (const ui::MenuItem& item : items) {
    if (item.IsSeparator()) {
      out.push_back(indent + "---");
      continue;
    }
    std::ostringstream line;
    line << indent << item.text << " | " << item.keyText << " | "
         << (item.key ? ui::KeyName(item.key) : "") << " | " << item.command;
    out.push_back(line.str());
    // Each level adds two blanks, so Linear, below Zero-turn mapping in the Online menu, stands
    // four blanks in.
    if (item.IsSubmenu()) Describe(item.items, indent + "  ", out);
  }
}

TEST(UniverseAppMenus, TheTreeHasEveryItemWithItsShortcutAndCommand) {
  const auto bar = TUniverseApp::InitMenuBar({0, 0, 80, 1});
  std::vector<std::string> shown;
  Describe(bar->Menus(), "", shown);
  const std::vector<std::string> expected = {
      "~\xF0~ |  |  | 0",
      "  ~A~bout |  |  | 100",
      "  ---",
      "  Heap |  |  | 101",
      "~F~ile |  |  | 0",
      "  ~O~pen... | F3 | F3 | 110",
      "  ~N~ew... |  |  | 111",
      "  ~S~ave | F2 | F2 | 112",
      "  ~S~ave as... |  |  | 113",
      "  ---",
      "  Evaluate ~l~og |  |  | 114",
      "  Evaluate ~C~IM |  |  | 115",
      "  ---",
      "  E~x~it | Alt-X | Alt+X | 1",
      "~I~nfo |  |  | 0",
      "  General ~I~nfo | Alt-G | Alt+G | 120",
      "  ---",
      "  Dump ~S~ectors |  |  | 121",
      "  Dump ~P~orts |  |  | 122",
      "  Dump ~A~reas |  |  | 123",
      "~M~anual |  |  | 0",
      "  ~S~et sectors | F6 | F6 | 130",
      "  ~D~isplay Sector | Alt-D | Alt+D | 131",
      "~S~trategy |  |  | 0",
      "  ~T~unnels |  |  | 140",
      "  Show ~f~ighters |  |  | 141",
      "  ---",
      "  ~M~ap | F5 | F5 | 142",
      "~C~ommercial |  |  | 0",
      "  ~P~aired Ports... | F8 | F8 | 150",
      "  ~N~ext Port... | F7 | F7 | 151",
      "~O~nline |  |  | 0",
      "  ~Z~ero-turn mapping |  |  | 0",
      "    Linear |  |  | 160",
      "    Dead-end |  |  | 162",
      "    Centered |  |  | 161",
      "    ~C~omplete |  |  | 164",
      "  ---",
      "  ~U~pdate via CIM |  |  | 163",
      "  ---",
      "  ~D~isconnect |  |  | 10200",
      "O~p~tions |  |  | 0",
      "  S~e~tup |  |  | 170",
      "  Mo~d~em |  |  | 171",
      "  ---",
      "  ~S~ave options |  |  | 172",
      "  ~L~oad options |  |  | 173",
  };
  EXPECT_EQ(shown, expected);
  for (const ui::MenuItem& menu : bar->Menus()) {
    // This looks at the items directly under each menu; it does not go down into the Zero-turn
    // mapping submenu.
    for (const ui::MenuItem& item : menu.items) EXPECT_EQ(item.helpContext, 0);
  }
}

TEST(UniverseAppMenus, TheStatusLineHasItsTwoItems) {
  const auto line = TUniverseApp::InitStatusLine({0, 24, 80, 25});
  ASSERT_EQ(line->Defs().size(), 1u);
  const ui::StatusDef& def = line->Defs()[0];
  // One definition covers contexts 0 to 0xFFFF, so the same status line is shown wherever the user
  // is.
  EXPECT_EQ(def.minContext, 0);
  EXPECT_EQ(def.maxContext, 0xFFFF);
  ASSERT_EQ(def.items.size(), 2u);
  EXPECT_EQ(def.items[0].text, "~Alt-X~ Exit");
  EXPECT_EQ(def.items[0].key, AltKey('x'));
  EXPECT_EQ(def.items[0].command, ui::cmQuit);
  EXPECT_EQ(def.items[1].text, "| NVQ Version 0.93\xE1 - Check for new versions regularly!");
  // \xE1 is a single byte in the terminal's character set, so the length in bytes is also the
  // width on the screen.
  EXPECT_EQ(def.items[1].text.size(), 55u);
  // No key is bound to the version text, so no key press can send its command.
  EXPECT_EQ(def.items[1].key, 0u);
  EXPECT_EQ(def.items[1].command, cmVersionInfo);
}

// The rows of the open pull-down whose box starts at column x: item texts and shortcut texts
// with single blanks between words, "---" for separators.
std::vector<std::string> PullDown(const ui::HeadlessTerminal& term, int x) {
  std::vector<std::string> rows;
  // Row 0 is the menu bar and row 1 the top edge of the box, so the items start at row 2; row 24
  // is the status line.
  for (int y = 2; y < 24; ++y) {
    const std::string row = term.Row(y).substr(static_cast<std::size_t>(x));
    // The row is cut at the box's left edge, so its first character tells the kind of row: \xC0 is
    // the bottom corner and ends the list, \xC3 starts a separator, and other rows are items.
    if (row[0] == '\xC0') break;
    if (row[0] == '\xC3') {
      rows.push_back("---");
      continue;
    }
    // The search starts at 1 to pass over the left edge, which is the same character as the right
    // edge.
    const std::size_t end = row.find('\xB3', 1);
    // Reading word by word drops the padding between text and shortcut, so the expected rows do
    // not depend on the width of the box.
    std::istringstream words(row.substr(1, end - 1));
    std::string word, text;
    while (words >> word) text += (text.empty() ? "" : " ") + word;
    rows.push_back(text);
  }
  return rows;
}

TEST(UniverseAppMenus, AltLettersAndF10OpenThePullDownsOnTheScreen) {
  AppFixture f;
  struct Case {
    const char* key;
    int column;
    std::vector<std::string> rows;
  } cases[] = {
      {"F10", 1, {"About", "---", "Heap"}},
      {"Alt+Space", 1, {"About", "---", "Heap"}},
      {"Alt+F",
       4,
       {"Open... F3", "New...", "Save F2", "Save as...", "---", "Evaluate log", "Evaluate CIM",
        "---", "Exit Alt-X"}},
      {"Alt+I", 10, {"General Info Alt-G", "---", "Dump Sectors", "Dump Ports", "Dump Areas"}},
      {"Alt+M", 16, {"Set sectors F6", "Display Sector Alt-D"}},
      {"Alt+S", 24, {"Tunnels", "Show fighters", "---", "Map F5"}},
      {"Alt+C", 34, {"Paired Ports... F8", "Next Port... F7"}},
      {"Alt+O", 46, {"Zero-turn mapping \x10", "---", "Update via CIM", "---", "Disconnect"}},
      {"Alt+P", 54, {"Setup", "Modem", "---", "Save options", "Load options"}},
  };
  // The box starts one column left of its title: File stands at column 5 of the bar and its box at
  // 4, Info at 11 and its box at 10. A renamed title moves the boxes of the menus after it.
  for (const Case& c : cases) {
    f.term.Key(*ui::KeyFromName(c.key));
    f.term.Then([&] { EXPECT_EQ(PullDown(f.term, c.column), c.rows) << c.key << f.Screen(); });
    // Closes the pull-down so that the next key starts from the desktop again.
    f.term.Key(ui::kKeyEsc);
  }
  f.term.Keys({"Alt+O", "z"});
  f.term.Then([&] {
    const auto linear = f.term.Find("Linear");
    ASSERT_TRUE(linear) << f.Screen();
    EXPECT_EQ(f.term.TextAt(linear->x, linear->y + 1, 8), "Dead-end");
    EXPECT_EQ(f.term.TextAt(linear->x, linear->y + 2, 8), "Centered");
  });
  // One Esc closes the submenu and the other the Online menu.
  f.term.Keys({"Esc", "Esc"});
  f.Start();
  f.term.Then([&] {
    const std::string bar = "  \xF0  File  Info  Manual  Strategy  Commercial  Online  Options";
    const std::string note = "untitled ";
    // The note stands at the right end with one blank after it, and the blanks before it fill the
    // row to 80 columns.
    EXPECT_EQ(f.term.Row(0), bar + std::string(80 - bar.size() - note.size(), ' ') + note);
    const std::string status =
        " Alt-X Exit  | NVQ Version 0.93\xE1 - Check for new versions regularly! ";
    EXPECT_EQ(f.term.Row(24), status + std::string(80 - status.size(), ' '));
  });
  f.Run();
}

TEST(UniverseApp, AltXQuitsFromTheDesktopAndFromTheMenu) {
  for (auto keys : {std::vector<std::string>{"Alt+X"}, std::vector<std::string>{"Alt+F", "x"}}) {
    AppFixture f;
    for (const std::string& k : keys) f.term.Key(*ui::KeyFromName(k));
    // F3 would open a dialog if the program still read keys, so Run() has to return with this key
    // unread.
    f.term.Key(FunctionKey(3));  // after the quit: never reached
    f.Start();
    f.Run();
    EXPECT_EQ(f.app->EndState(), ui::cmQuit) << keys[0];
  }
}

TEST(UniverseApp, AboutAndHeapBoxes) {
  AppFixture f;
  // The test sets the amount of memory itself, so the Heap box shows a known number: 6 digits in a
  // field of 10 leave 4 blanks before it.
  f.memory.bytes = 123456;
  f.term.Keys({"Alt+Space", "Enter"});
  f.term.Then([&] {
    EXPECT_TRUE(f.term.Contains(" About ")) << f.Screen();
    EXPECT_TRUE(f.term.Contains("NVQ"));
    EXPECT_TRUE(f.term.Contains("Version 0.93"));
    EXPECT_TRUE(f.term.Contains("Databases and options are kept in")) << f.Screen();
    EXPECT_TRUE(f.term.Contains(f.dir.path())) << f.Screen();
    EXPECT_TRUE(f.term.Contains("F1 shows the keys of the window you are in."));
  });
  // The first Enter closes the About box. Up from About, the first item, goes round to the last
  // one, Heap.
  f.term.Keys({"Enter", "Alt+Space", "Up", "Enter"});
  f.term.Then([&] {
    EXPECT_TRUE(f.term.Contains(" Heap ")) << f.Screen();
    EXPECT_TRUE(f.term.Contains("    123456 bytes")) << "right-aligned in 10";
  });
  f.term.Key(ui::kKeyEnter);
  f.Start();
  f.Run();
}

TEST(UniverseApp, EveryFeatureNotBuiltYetDoesNothing) {
  AppFixture f;
  f.Start();
  for (ui::Command command :
       {cmZeroTurnLinear, cmZeroTurnCentered, cmZeroTurnComplete, cmDeadEnd, cmUpdateViaCim}) {
    // The result tells whether a handler took the command. It is true here although no window
    // opens, and false for the two commands below that have no handler.
    EXPECT_TRUE(f.app->Dispatch(command)) << command;
    EXPECT_TRUE(f.app->GetDesktop().Children().empty()) << command;
  }
  EXPECT_FALSE(f.app->Dispatch(cmShowFighters)) << "no handler exists";
  EXPECT_FALSE(f.app->Dispatch(cmVersionInfo));
  EXPECT_EQ(f.store.SectorCount(), 5000);
}

TEST(UniverseApp, MenuItemsReachTheirDialogs) {
  struct Case {
    std::vector<std::string> keys;
    // Save as is reached with arrows because its hot letter S also belongs to Save, which stands
    // above it.
    const char* title;
  } cases[] = {
      {{"F6"}, " Change Sectors "},
      {{"Alt+M", "s"}, " Change Sectors "},
      {{"Alt+P", "e"}, " Setup "},
      {{"Alt+P", "d"}, " Modem Options "},
      {{"F3"}, " Open Database "},
      {{"Alt+F", "n"}, " Create New Database "},
      {{"Alt+F", "Down", "Down", "Down", "Enter"}, " Save Database As "},
  };
  for (const Case& c : cases) {
    // Each case gets a fresh application, so a dialog left open by one cannot take the keys of the
    // next.
    AppFixture f;
    for (const std::string& k : c.keys) f.term.Key(*ui::KeyFromName(k));
    f.term.Then([&] { EXPECT_TRUE(f.term.Contains(c.title)) << c.keys[0] << f.Screen(); });
    f.term.Key(ui::kKeyEsc);
    f.Start();
    f.Run();
  }
}

TEST(UniverseApp, SetupChangesStayInMemoryUntilSaved) {
  AppFixture f;
  // Tab moves to the line for the database to load at the start, and the Enter after the name
  // accepts the dialog.
  f.term.Keys({"Alt+P", "e", "Tab"});
  f.term.Type("auto.dtb");
  f.term.Key(ui::kKeyEnter);
  f.term.Then([&] {
    EXPECT_EQ(f.app->GetOptions().AutoLoadFile.Str(), "auto.dtb");
    // Accepting the dialog changes only the options in memory; the file must not exist until the
    // save command that follows.
    EXPECT_FALSE(f.fs.FileSize(f.dir.File("nvqplans.cfg")));
  });
  f.term.Keys({"Alt+P", "s"});
  f.Start();
  f.Run();
  EXPECT_EQ(f.fs.FileSize(f.dir.File("nvqplans.cfg")), 95u);
}

TEST(UniverseApp, ListWindowsOpenFromTheDispatch) {
  AppFixture f;
  f.Start();
  // Sent twice so that a window used again would show: five commands must give five windows.
  f.app->Dispatch(cmDumpSectors);
  f.app->Dispatch(cmDumpSectors);
  f.app->Dispatch(cmDumpPorts);
  f.app->Dispatch(cmDumpAreas);
  f.app->Dispatch(cmTunnels);
  // The windows are counted without Run(), so Dispatch() has to return while they stay open
  // instead of waiting for them to close.
  EXPECT_EQ(f.app->GetDesktop().Children().size(), 5u) << "a new window for every command";
}

}  // namespace
}  // namespace nvq
