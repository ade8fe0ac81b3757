/*
 * Drives dialogs, history lists and message boxes through scripted keys and clicks. A test that
 * shows something queues its input on the headless terminal first, then calls ExecView or Run,
 * which works through the queue in order and returns when the dialog ends or the script runs out.
 * Checks passed to Then wait in the same queue, so they see the screen as the input before them
 * left it. History entries belong to the application and outlast the dialogs that add them.
 */
#include <gtest/gtest.h>

#include "support/headless_app.h"
#include "ui/button.h"
#include "ui/dialog.h"
#include "ui/history_button.h"
#include "ui/input_line.h"
#include "ui/message_box.h"
#include "ui/num_input_line.h"

namespace nvq::ui {
namespace {

using test::HeadlessApp;

// A dialog that refuses to run or to end as told.
class PickyDialog : public Dialog {
 public:
  using Dialog::Dialog;
  // Notes the question before answering it, so refused commands show up in asked too. The answers
  // come from two flags that a test can flip while the dialog is open; cmCancel and other commands
  // are accepted.
  bool Valid(Command command) override {
    asked.push_back(command);
    if (command == cmValid) return canRun;
    if (command == cmOK) return okAllowed;
    return true;
  }
  bool canRun = true;
  bool okAllowed = true;
  std::vector<Command> asked;
};

TEST(ModalDialog, EndsWithTheCommandOfTheWayItWasClosed) {
  struct Case {
    const char* how;
    // A function, because the table is built before a terminal exists: the loop makes a fresh
    // application for each case.
    std::function<void(HeadlessTerminal&)> input;
    Command expected;
  } cases[] = {
      {"Esc", [](HeadlessTerminal& t) { t.Key(kKeyEsc); }, cmCancel},
      {"Enter presses the default", [](HeadlessTerminal& t) { t.Key(kKeyEnter); }, cmOK},
      {"Alt+C", [](HeadlessTerminal& t) { t.Key(AltKey('c')); }, cmCancel},
      {"Tab to Cancel, Space",
       [](HeadlessTerminal& t) {
         t.Keys({"Tab", "Space"});
       },
       cmCancel},
      {"close box",
       [](HeadlessTerminal& t) {
         // Column 12 is the third of the dialog, which starts at 10. Row 3 is its top row 2 plus
         // one, since the desktop starts one row below the top of the screen.
         t.Click({12, 3});
       },
       cmCancel},
      {"click Ok",
       [](HeadlessTerminal& t) {
         t.Click({13, 10});
       },
       cmOK},
  };
  for (const Case& c : cases) {
    HeadlessApp h;
    Dialog dialog({10, 2, 40, 12}, "Ask");
    dialog.Insert(std::make_unique<Button>(Rect{2, 7, 12, 9}, "~O~k", cmOK, Button::kDefault));
    dialog.Insert(std::make_unique<Button>(Rect{14, 7, 24, 9}, "~C~ancel", cmCancel));
    // The Tab case needs the focus to start on Ok, so that one Tab reaches Cancel.
    dialog.SelectNext(false);
    c.input(h.term);
    EXPECT_EQ(h.app.ExecView(dialog), c.expected) << c.how;
    // The dialog is a local that dies at the end of this round, so the desktop must have let go of
    // it by now.
    EXPECT_EQ(dialog.Owner(), nullptr) << "taken off the desktop again: " << c.how;
  }
}

TEST(ModalDialog, ValidIsAskedBeforeItRunsAndBeforeItEndsWithOk) {
  HeadlessApp h;
  PickyDialog refused({10, 2, 40, 12}, "No");
  refused.canRun = false;
  EXPECT_EQ(h.app.ExecView(refused), cmCancel);
  // A single entry: the resulting cmCancel is not asked about.
  EXPECT_EQ(refused.asked, std::vector<Command>{cmValid});
  EXPECT_EQ(h.term.PresentCount(), 0) << "an invalid dialog is never shown";

  PickyDialog stubborn({10, 2, 40, 12}, "Stubborn");
  stubborn.Insert(std::make_unique<Button>(Rect{2, 7, 12, 9}, "~O~k", cmOK, Button::kDefault));
  stubborn.okAllowed = false;
  h.term.Key(kKeyEnter);
  // Runs between the two Enter keys: the first has been refused, and setting the flag here lets
  // the second end the dialog.
  h.term.Then([&] {
    EXPECT_TRUE(h.term.Contains(" Stubborn ")) << "OK was refused, the dialog is still open";
    stubborn.okAllowed = true;
  });
  h.term.Key(kKeyEnter);
  EXPECT_EQ(h.app.ExecView(stubborn), cmOK);
}

TEST(ModalDialog, ADialogEndedByTheScriptRunningOutReportsCancel) {
  HeadlessApp h;
  Dialog dialog({10, 2, 40, 12}, "Idle");
  EXPECT_EQ(h.app.ExecView(dialog), cmCancel);
}

TEST(NonModalDialog, EscClosesAndDestroysIt) {
  HeadlessApp h;
  // The desktop takes ownership here, so the test keeps no pointer to a dialog that Esc will
  // destroy.
  h.app.GetDesktop().Insert(std::make_unique<Dialog>(Rect{10, 2, 40, 12}, "Lasting"));
  h.term.Then([&] { EXPECT_TRUE(h.term.Contains(" Lasting ")); });
  h.term.Key(kKeyEsc);
  h.term.Then([&] { EXPECT_FALSE(h.term.Contains(" Lasting ")) << h.Screen(); });
  h.app.Run();
  EXPECT_TRUE(h.app.GetDesktop().Children().empty());
}

// A dialog with one history line, as the start-sector dialogs have.
struct HistoryDialog {
  explicit HistoryDialog(std::int32_t value) : dialog({12, 3, 50, 12}, "Sectors") {
    line = dialog.Insert(std::make_unique<NumInputLine>(Rect{26, 2, 32, 3}, 5, 1, 5000));
    dialog.Insert(std::make_unique<HistoryButton>(Rect{32, 2, 35, 3}, line, 2));
    dialog.Insert(std::make_unique<Button>(Rect{6, 6, 16, 8}, "~O~k", cmOK, Button::kDefault));
    dialog.Insert(std::make_unique<Button>(Rect{20, 6, 30, 8}, "~C~ancel", cmCancel));
    line->SetValue(value);
    // Puts the focus on the number line, so typed digits land there and replace the preset value:
    // typing 250 over 1 gives 250, not 1250.
    dialog.SelectNext(false);
  }
  Dialog dialog;
  // Owned by dialog through Insert, and valid as long as dialog is.
  NumInputLine* line;
};

TEST(HistoryLists, ValuesConfirmedWithOkAreOfferedLater) {
  HeadlessApp h;
  for (const char* typed : {"250", "1234"}) {
    HistoryDialog d(1);
    h.term.Type(typed);
    h.term.Key(kKeyEnter);
    ASSERT_EQ(h.app.ExecView(d.dialog), cmOK);
  }
  {
    HistoryDialog cancelled(1);
    h.term.Type("999");
    h.term.Key(kKeyEsc);
    h.app.ExecView(cancelled.dialog);
  }
  EXPECT_EQ(h.app.Histories().Entries(2), (std::vector<std::string>{"1234", "250"}))
      << "newest first; a cancelled dialog records nothing";

  HistoryDialog d(7);
  h.term.Key(kKeyDown);  // opens the list while the line has the focus
  h.term.Then([&] {
    // The list drops over the line (screen row 6), the text just opened at the top.
    EXPECT_EQ(h.term.TextAt(38, 6, 4), " 7  ") << h.Screen();
    EXPECT_EQ(h.term.TextAt(38, 7, 5), " 1234") << h.Screen();
    EXPECT_EQ(h.term.TextAt(38, 8, 4), " 250") << h.Screen();
  });
  // From 7 the two Downs pass 1234 and stop at 250. This Enter picks the entry and closes the
  // list; the next one presses Ok.
  h.term.Keys({"Down", "Down", "Enter"});
  h.term.Then([&] { EXPECT_EQ(d.line->Text(), "250"); });
  h.term.Key(kKeyEnter);
  ASSERT_EQ(h.app.ExecView(d.dialog), cmOK);
  EXPECT_EQ(d.line->Value(), 250);
  // Opening the list recorded 7, and confirming 250 moved its old entry to the front instead of
  // adding a second.
  EXPECT_EQ(h.app.Histories().Entries(2), (std::vector<std::string>{"250", "7", "1234"}));
}

TEST(HistoryLists, ClickOnTheButtonOpensAndEscLeavesTheLineAlone) {
  HeadlessApp h;
  h.app.Histories().Add(2, "42");
  HistoryDialog d(3);
  h.term.Click({45, 6});  // the history button: dialog x 32 + 12, row 2 + 3 + 1
  h.term.Then([&] { EXPECT_TRUE(h.term.Contains(" 42")) << h.Screen(); });
  // This Esc closes the list, the later one the dialog.
  h.term.Key(kKeyEsc);
  h.term.Then([&] { EXPECT_EQ(d.line->Text(), "3"); });
  h.term.Key(kKeyEsc);
  EXPECT_EQ(h.app.ExecView(d.dialog), cmCancel);
}

TEST(HistoryLists, KeepAtMostTheirLimitWithoutDuplicatesOrBlanks) {
  HistoryLists lists;
  // After the loop 29 is the newest. Adding 25 again puts it ahead of 29, and the blank text must
  // leave that order as it is.
  for (int i = 0; i < 30; ++i) lists.Add(1, std::to_string(i));
  lists.Add(1, "25");
  lists.Add(1, "  ");
  lists.Add(3, "x");
  const auto& entries = lists.Entries(1);
  ASSERT_EQ(entries.size(), HistoryLists::kMaxEntries);
  EXPECT_EQ(entries[0], "25");
  EXPECT_EQ(entries[1], "29");
  EXPECT_EQ(std::count(entries.begin(), entries.end(), "25"), 1);
  EXPECT_TRUE(lists.Entries(2).empty());
  EXPECT_EQ(lists.Entries(3).size(), 1u);
}

TEST(MessageBoxes, ShowTheirLinesAndButtons) {
  HeadlessApp h;
  h.term.Then([&] {
    EXPECT_TRUE(h.term.Contains(" Confirm ")) << h.Screen();
    EXPECT_TRUE(h.term.Contains("Overwrite it?"));
    EXPECT_TRUE(h.term.Contains("Yes"));
    EXPECT_TRUE(h.term.Contains("No"));
  });
  h.term.Key(AltKey('n'));
  EXPECT_EQ(MessageBox(h.app, "Overwrite it?", kMessageConfirmation | kButtonYes | kButtonNo),
            cmNo);

  h.term.Then([&] {
    const auto first = h.term.Find("A port of the specified class was");
    const auto second = h.term.Find("found at a distance of 3 warps");
    const auto third = h.term.Find("in Sector 1234.");
    // A failed ASSERT leaves just this lambda, which is enough to keep an empty result from being
    // dereferenced below.
    ASSERT_TRUE(first && second && third) << h.Screen();
    EXPECT_EQ(second->y, first->y + 1);
    EXPECT_EQ(third->y, first->y + 2);
  });
  h.term.Key(kKeyEnter);
  ShowMessage3(h.app, "A port of the specified class was", "found at a distance of 3 warps",
               "in Sector 1234.");

  auto dialog = NewMessageDialog2("Zero Turn Mapping finished", "");
  h.term.Then([&] { EXPECT_TRUE(h.term.Contains("Zero Turn Mapping finished")) << h.Screen(); });
  h.term.Key(kKeyEnter);
  EXPECT_EQ(h.app.ExecView(*dialog), cmOK);
}

}  // namespace
}  // namespace nvq::ui
