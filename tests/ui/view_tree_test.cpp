/*
 * Exercises the view tree from bare groups up to windows on a running application. The group tests
 * call the tree directly. The others queue keys, mouse events and Then() checks on the headless
 * terminal, and nothing of that script happens until Run() or ExecView() processes it in order.
 * Pointers and flags captured by a check must therefore live until that call returns, and the
 * tests count on Run() coming back once the script is used up.
 */
#include <gtest/gtest.h>

#include "support/headless_app.h"
#include "ui/button.h"
#include "ui/dialog.h"
#include "ui/input_line.h"
#include "ui/static_text.h"
#include "ui/status_line.h"
#include "ui/window.h"

namespace nvq::ui {
namespace {

using test::HeadlessApp;

// A view that remembers whether it still exists.
class Tracked : public View {
 public:
  // The flag belongs to the test and must outlive the view, because the destructor still writes to
  // it.
  Tracked(const Rect& bounds, bool* alive) : View(bounds), alive_(alive) {
    *alive_ = true;
    // Being selectable lets a group make the view current, which gives the later check for a null
    // Current() something to prove.
    SetSelectable(true);
  }
  ~Tracked() override { *alive_ = false; }

 private:
  bool* alive_;
};

TEST(Group, FocusFollowsInsertionOrderAndSkipsWhatCannotBeSelected) {
  Group group({0, 0, 40, 10});
  auto* a = group.Insert(std::make_unique<InputLine>(Rect{1, 1, 10, 2}, 5));
  group.Insert(std::make_unique<StaticText>(Rect{1, 2, 10, 3}, "text"));
  auto* b = group.Insert(std::make_unique<InputLine>(Rect{1, 3, 10, 4}, 5));
  auto* c = group.Insert(std::make_unique<Button>(Rect{1, 5, 10, 7}, "~O~k", cmOK));
  EXPECT_EQ(group.Current(), c) << "the last selectable view inserted is current";
  group.SelectNext(false);
  EXPECT_EQ(group.Current(), a) << "select-next wraps to the first";
  group.SelectNext(false);
  EXPECT_EQ(group.Current(), b) << "the static text is skipped";
  // Backwards from b the text is skipped again, and one more step from a wraps round to c.
  group.SelectNext(true);
  EXPECT_EQ(group.Current(), a);
  group.SelectNext(true);
  EXPECT_EQ(group.Current(), c);
  // With b hidden only a and c take part, so two steps from c lead to a and back to c. If b still
  // counted, the second step would stop there.
  b->SetVisible(false);
  group.SelectNext(false);
  group.SelectNext(false);
  EXPECT_EQ(group.Current(), c) << "hidden views are skipped";
}

TEST(Group, OwnedAndBorrowedChildren) {
  bool ownedAlive = false;
  bool borrowedAlive = false;
  // Created outside the block so that it outlives the first group and can be asked for its owner
  // afterwards.
  auto borrowed = std::make_unique<Tracked>(Rect{0, 0, 2, 2}, &borrowedAlive);
  {
    Group group({0, 0, 10, 10});
    group.Insert(std::make_unique<Tracked>(Rect{0, 0, 2, 2}, &ownedAlive));
    group.InsertView(*borrowed);
    EXPECT_EQ(group.Children().size(), 2u);
    EXPECT_EQ(borrowed->Owner(), &group);
  }
  EXPECT_FALSE(ownedAlive) << "the group destroys what it owns";
  EXPECT_TRUE(borrowedAlive) << "and leaves borrowed views alone";
  EXPECT_EQ(borrowed->Owner(), nullptr);

  Group group({0, 0, 10, 10});
  group.InsertView(*borrowed);
  borrowed.reset();
  EXPECT_TRUE(group.Children().empty()) << "a borrowed view takes itself out when destroyed";
  EXPECT_EQ(group.Current(), nullptr);

  auto* owned = group.Insert(std::make_unique<Tracked>(Rect{0, 0, 2, 2}, &ownedAlive));
  // Ownership moves into the returned pointer, so the view lives as long as that pointer does;
  // dropping the result would destroy it.
  std::unique_ptr<View> back = group.Remove(*owned);
  EXPECT_EQ(back.get(), owned) << "removing an owned view hands it back";
  EXPECT_TRUE(ownedAlive);
}

TEST(Group, GrowModeFollowsTheOwnersNewSize) {
  Group group({0, 0, 20, 10});
  auto* fixed = group.Insert(std::make_unique<View>(Rect{1, 1, 5, 5}));
  auto* grows = group.Insert(std::make_unique<View>(Rect{1, 1, 19, 9}));
  grows->growMode = kGrowHiX | kGrowHiY;
  auto* rides = group.Insert(std::make_unique<View>(Rect{18, 1, 19, 9}));
  rides->growMode = kGrowLoX | kGrowHiX | kGrowHiY;
  // The owner grows by 10 columns and 5 rows, and each flagged edge moves by that much. The second
  // view stretches from 19 to 29 and from 9 to 14. The third moves both its left and right edge,
  // 18 to 28 and 19 to 29, and so keeps its width of 1. Without flags nothing moves.
  group.SetBounds({0, 0, 30, 15});
  EXPECT_EQ(fixed->Bounds(), (Rect{1, 1, 5, 5}));
  EXPECT_EQ(grows->Bounds(), (Rect{1, 1, 29, 14}));
  EXPECT_EQ(rides->Bounds(), (Rect{28, 1, 29, 14}));
}

TEST(Application, BoundsAreRelativeToTheOwner) {
  HeadlessApp h;
  Dialog dialog({9, 2, 65, 15}, "Dialog");
  auto* text = dialog.Insert(std::make_unique<StaticText>(Rect{4, 2, 48, 3}, "Warning!"));
  // The dialog is on the screen only while ExecView() runs it, so the checks are queued before the
  // key that ends it. Column 13 is 9 + 4, and row 5 is 1 for the desktop, 2 for the dialog and 2
  // for the text.
  h.term.Then([&] {
    // The desktop starts below the menu bar row.
    EXPECT_EQ(h.term.Find("Warning!"), (Point{13, 5})) << h.Screen();
    EXPECT_EQ(text->MakeGlobal({0, 0}), (Point{13, 5}));
    EXPECT_EQ(h.term.Row(3).substr(9, 56).front(), '\xC9') << "the frame's top-left corner";
  });
  h.term.Key(kKeyEsc);
  EXPECT_EQ(h.app.ExecView(dialog), cmCancel);
}

TEST(Window, DraggingTheTitleLineMovesIt) {
  HeadlessApp h;
  auto* window = h.app.GetDesktop().Insert(std::make_unique<Window>(Rect{10, 5, 40, 15}, "Win"));
  // Screen row = desktop row + 1.
  h.term.Press({20, 6}).MoveMouse({25, 8}).Release({26, 9});
  // The press lands on desktop row 5, the top line of the window. From there to the release is 6
  // columns and 3 rows, and the final position follows the release, not the last mouse move. The
  // size stays 30 by 10.
  h.app.Run();
  EXPECT_EQ(window->Bounds(), (Rect{16, 8, 46, 18}));
}

TEST(Window, CloseBoxDestroysANonModalWindow) {
  HeadlessApp h;
  bool alive = false;
  auto window = std::make_unique<Window>(Rect{10, 5, 40, 15}, "Win");
  // The tracked child shows that the window was really destroyed with its contents and not just
  // taken off the screen.
  window->Insert(std::make_unique<Tracked>(Rect{1, 1, 3, 3}, &alive));
  h.app.GetDesktop().Insert(std::move(window));
  h.term.Then([&] { EXPECT_TRUE(h.term.Contains(" Win ")) << h.Screen(); });
  h.term.Click({13, 6});  // the close box, "[" at column 12 of the screen
  h.term.Then([&] {
    EXPECT_FALSE(h.term.Contains(" Win ")) << h.Screen();
    EXPECT_FALSE(alive);
  });
  h.app.Run();
  EXPECT_TRUE(h.app.GetDesktop().Children().empty());
}

TEST(Window, ClickingABackWindowBringsItToTheFront) {
  HeadlessApp h;
  Desktop& desk = h.app.GetDesktop();
  auto* back = desk.Insert(std::make_unique<Window>(Rect{0, 0, 30, 10}, "Back"));
  auto* front = desk.Insert(std::make_unique<Window>(Rect{20, 5, 50, 15}, "Front"));
  EXPECT_EQ(desk.Current(), front);
  // Screen (5, 5) is desktop (5, 4), inside the back window and clear of the front one, which
  // starts at column 20, row 5.
  h.term.Click({5, 5});
  h.app.Run();
  EXPECT_EQ(desk.Current(), back);
  // The front view is last in the z-order, and it has to change together with the current view.
  EXPECT_EQ(desk.ZOrder().back(), back);
}

TEST(Window, NumbersInTheFrameAndAltNumberBringsAWindowToTheFront) {
  HeadlessApp h;
  Desktop& desk = h.app.GetDesktop();
  auto* first = desk.Insert(std::make_unique<Window>(Rect{0, 0, 30, 10}, "First"));
  auto* second = desk.Insert(std::make_unique<Window>(Rect{20, 5, 50, 15}, "Second"));
  h.term.Then([&] {
    // The number stands four cells left of the top right corner (screen row = desktop row + 1).
    EXPECT_EQ(h.term.TextAt(26, 1, 1), "1") << h.Screen();
    EXPECT_EQ(h.term.TextAt(46, 6, 1), "2") << h.Screen();
  });
  h.term.Key(AltKey('1'));
  h.term.Then([&] { EXPECT_EQ(desk.Current(), first); });
  h.term.Key(AltKey('2'));
  h.term.Then([&] { EXPECT_EQ(desk.Current(), second); });
  h.term.Key(AltKey('7'));  // no such window: nothing happens
  h.term.Then([&] { EXPECT_EQ(desk.Current(), second); });
  // Closing destroys the second window, so its pointer must not be used in any later step.
  h.term.Key(AltFunctionKey(3));
  h.term.Then([&] {
    EXPECT_EQ(desk.Children().size(), 1u) << "Alt+F3 closed the front window";
    EXPECT_EQ(desk.Current(), first);
  });
  Window* third = nullptr;
  // Inserted from within the script because number 2 is free only after Alt+F3 has been handled.
  h.term.Then([&] { third = desk.Insert(std::make_unique<Window>(Rect{40, 2, 70, 12}, "Third")); });
  // The new window is already current, so the first one is brought forward before Alt+2 is tried;
  // otherwise that key would prove nothing.
  h.term.Key(AltKey('1'));
  h.term.Key(AltKey('2'));
  h.term.Then([&] {
    EXPECT_EQ(desk.Current(), third) << "the lowest free number";
    EXPECT_EQ(h.term.TextAt(66, 3, 1), "2") << h.Screen();
  });
  h.app.Run();
}

TEST(Window, CtrlF5MovesTheWindowWithTheArrowKeysUntilEnter) {
  HeadlessApp h;
  auto* window = h.app.GetDesktop().Insert(std::make_unique<Window>(Rect{10, 5, 40, 15}, "Win"));
  h.term.Key(CtrlFunctionKey(5));
  // Two right and three left give -1 column, one down and two up give -1 row, so the left top
  // corner goes from (10, 5) to (9, 4).
  h.term.Keys({"Right", "Right", "Down", "Left", "Left", "Left", "Up", "Up"});
  h.term.Then([&] {
    EXPECT_TRUE(window->KeyboardMoving());
    EXPECT_EQ(window->Bounds(), (Rect{9, 4, 39, 14}));
  });
  h.term.Key(kKeyEnter);
  h.term.Key(kKeyRight);  // the move has ended
  h.app.Run();
  EXPECT_FALSE(window->KeyboardMoving());
  EXPECT_EQ(window->Bounds(), (Rect{9, 4, 39, 14}));
}

TEST(Application, ResizeRedrawsWithTheBarsAtTheNewEdges) {
  HeadlessApp h;
  h.app.SetStatusLine(std::make_unique<StatusLine>(
      Rect{0, 24, 80, 25},
      std::vector<StatusDef>{{0, 0xFFFF, {{"~Alt-X~ Exit", AltKey('x'), cmQuit}}}}));
  // The status line was built for row 24 of an 80 by 25 screen and has to move to row 29. The
  // desktop takes what is left between the bars, rows 1 to 28.
  h.term.ResizeTo(100, 30);
  h.term.Then([&] {
    EXPECT_EQ(h.term.Screen().Width(), 100);
    EXPECT_EQ(h.term.Row(29).substr(0, 12), " Alt-X Exit ") << h.Screen();
    EXPECT_EQ(h.app.GetDesktop().Bounds(), (Rect{0, 1, 100, 29}));
    // This is the bottom right cell of the desktop. The cast keeps a byte above 127 from turning
    // negative where char is signed.
    EXPECT_EQ(static_cast<unsigned char>(h.term.Row(28)[99]), kDesktopPattern);
  });
  h.app.Run();
}

}  // namespace
}  // namespace nvq::ui
