/*
 * Drives the map window with a scripted terminal and checks the screen, the chosen centre and the
 * saved picture files. Keys, clicks and Then callbacks are queued in order and take effect once
 * ExecView or RunMapCommand runs the event loop, so they have to be queued before that call. The
 * callbacks capture locals by reference, so those locals must live until the loop returns. A
 * universe is shared by the windows of one test, and its CenterSector carries a chosen centre from
 * one window to the next.
 */
#include "map/map_window.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "map/map_command.h"
#include "map/map_picture_files.h"
#include "support/headless_app.h"
#include "support/temp_dir.h"
#include "support/universe_fixture.h"
#include "ui/window.h"

namespace nvq {
namespace {

using test::HeadlessApp;
using test::ReadFileBytes;
using test::TempDir;
using test::Universe;

// The screen cells of the map area: columns 5..70, rows 2..22.
constexpr ui::Rect kAreaOnScreen{kMapAreaFirstColumn, kMapAreaFirstRow,
                                 kMapAreaFirstColumn + kMapAreaColumns,
                                 kMapAreaFirstRow + kMapAreaRows};
// Far from every node of the fixture.
constexpr ui::Point kEmptyCell{6, 21};

// The bounds are the whole Unicode Braille Patterns block, including U+2800, the pattern without
// dots.
bool IsBraille(char32_t c) {
  return c >= 0x2800 && c <= 0x28FF;
}

// Node positions count from the viewport's corner, so that is added before the division, which
// rounds down to the cell holding the pixel. With 8 by 16 pixel cells and the corner at (40, 32),
// a node at (100, 50) is in cell (140 / 8, 82 / 16) = (17, 5).
ui::Point CellOfNode(const MapNode& node) {
  return {(kMapViewport.x1 + node.X) / kCellPixelWidth,
          (kMapViewport.y1 + node.Y) / kCellPixelHeight};
}

// Copies just the map's cells, with (0, 0) at the top left of the area, so that two pictures can
// be compared without the frame and the desktop around them.
ui::CellBuffer AreaOf(const ui::CellBuffer& screen) {
  ui::CellBuffer area(kAreaOnScreen.Width(), kAreaOnScreen.Height());
  for (int y = 0; y < area.Height(); ++y) {
    for (int x = 0; x < area.Width(); ++x) {
      area.Set(x, y, screen.At(kAreaOnScreen.x1 + x, kAreaOnScreen.y1 + y));
    }
  }
  return area;
}

// Centre 100 with a class-7 port and the two-way neighbours 101, 102 and 103; 101 leads on to
// 201, and 103 to 300, whose warps are not recorded.
class MapWindowTest : public ::testing::Test {
 protected:
  MapWindowTest() {
    u_.Link(100, 101);
    u_.Link(100, 102);
    u_.Link(100, 103);
    u_.Link(101, 201);
    // Append, unlike Link, leaves 300 without warps of its own. The tests of refused centres
    // depend on that, so 300 must stay a sector that is drawn but cannot be chosen.
    u_.Append(103, 300);
    u_.Port(100, 7);
    u_->CenterSector = 100;
  }

  // The map is already laid out when the constructor returns, which is why tests can ask CellOf
  // for positions before the event loop has run.
  std::unique_ptr<TMapWindow> NewWindow(CellGlyphs glyphs = CellGlyphs::kBraille) {
    return std::make_unique<TMapWindow>(u_.store(), dir_.path(), RealFileSystem(), glyphs);
  }
  // FindNode gives a position counted from 1, with 0 for a sector that is not on the map, hence
  // the node - 1. EXPECT does not leave the function, so the zero case is caught again below to
  // keep the index from wrapping around.
  static ui::Point CellOf(const TMapWindow& window, std::uint16_t sector) {
    const RegionalMap& map = window.Screen().Map();
    const std::size_t node = map.FindNode(sector);
    EXPECT_NE(node, 0u) << sector << " is not on the map";
    return node == 0 ? ui::Point{} : CellOfNode(map.MapNodes[node - 1]);
  }

  Universe u_;
  TempDir dir_;
  HeadlessApp h_;
};

// The interior of the frame in desktop pixels, the map's viewport one row lower; presses count
// on columns 5..69 and rows 1..21 of the desktop.
TEST(MapWindowGeometry, MapAreaAndItsPixels) {
  // Desktop rows start one below screen rows: the frame's top is row 0 here and row 1 on the
  // screen. Right and bottom edges are exclusive.
  EXPECT_EQ(TMapWindow::kBounds, (ui::Rect{4, 0, 72, 23}));
  EXPECT_EQ(TMapWindow::MapArea, (ui::Rect{5, 1, 70, 22}));
  EXPECT_EQ(TMapWindow::MapLeft, 40);
  EXPECT_EQ(TMapWindow::MapTop, 16);
  // The picture is one column wider than MapArea: 71 * 8 = 568 pixels, while presses end before
  // column 70. Left, top and bottom follow directly from MapArea: 5 * 8, 1 * 16 and 22 * 16.
  EXPECT_EQ(TMapWindow::MapRight, 568);
  EXPECT_EQ(TMapWindow::MapBottom, 352);
}

TEST_F(MapWindowTest, TitleFrameAndTheMapInBrailleWithReadableLabels) {
  auto window = NewWindow();
  const ui::Point centre = CellOf(*window, 100);
  const ui::Point neighbour = CellOf(*window, 102);
  h_.term.Then([&] {
    EXPECT_EQ(h_.term.TextAt(31, 1, 14), " Regional Map ") << h_.Screen();
    EXPECT_EQ(h_.term.TextAt(6, 1, 3), "[\xFE]") << "the close box";
    EXPECT_EQ(h_.term.TextAt(4, 1, 1), "\xC9");
    EXPECT_EQ(h_.term.TextAt(71, 1, 1), "\xBB");
    EXPECT_EQ(h_.term.TextAt(4, 23, 1), "\xC8");
    EXPECT_EQ(h_.term.TextAt(71, 23, 1), "\xBC");
    EXPECT_EQ(h_.term.TextAt(4, 12, 1), "\xBA");

    // A label has three characters centred on the node's cell, so it starts one column to the
    // left. The port class stands in the row below, SSS for class 7.
    EXPECT_EQ(h_.term.TextAt(centre.x - 1, centre.y, 3), "100");
    EXPECT_EQ(h_.term.TextAt(centre.x - 1, centre.y + 1, 3), "SSS");
    EXPECT_EQ(h_.term.TextAt(neighbour.x - 1, neighbour.y, 3), "102");
    EXPECT_EQ(h_.term.AttrAt(neighbour.x - 1, neighbour.y) & 0x0F, 15) << "white numbers";
    EXPECT_EQ(h_.term.BackgroundAt(neighbour.x - 1, neighbour.y), 8) << "on explored grey";

    int braille = 0;
    for (int y = 0; y < 25; ++y) {
      for (int x = 0; x < 80; ++x) {
        // The scan covers the full 80 by 25 screen, so that a dot pattern drawn over the frame or
        // the desktop fails as well.
        if (!IsBraille(h_.term.CodePointAt(x, y))) continue;
        ++braille;
        EXPECT_TRUE(kAreaOnScreen.Contains({x, y})) << x << "," << y;
      }
    }
    EXPECT_GT(braille, 50);
    EXPECT_EQ(h_.term.BackgroundAt(kEmptyCell.x, kEmptyCell.y), 7) << "light grey map area";
    EXPECT_EQ(h_.term.CodePointAt(kEmptyCell.x, kEmptyCell.y), U' ');
  });
  h_.term.Key(ui::kKeyEsc);
  EXPECT_EQ(h_.app.ExecView(*window), ui::cmCancel);
}

TEST_F(MapWindowTest, OutsideUtf8TheDotsAreBlocks) {
  auto window = NewWindow(CellGlyphs::kBlocks);
  const ui::Point neighbour = CellOf(*window, 101);
  h_.term.Then([&] {
    int blocks = 0;
    for (int y = kAreaOnScreen.y1; y < kAreaOnScreen.y2; ++y) {
      for (int x = kAreaOnScreen.x1; x < kAreaOnScreen.x2; ++x) {
        const char32_t c = h_.term.CodePointAt(x, y);
        EXPECT_FALSE(IsBraille(c)) << x << "," << y;
        // Upper half, lower half and full block: each cell shows two dots, one above the other.
        if (c == 0x2580 || c == 0x2584 || c == 0x2588) ++blocks;
      }
    }
    EXPECT_GT(blocks, 20);
    EXPECT_EQ(h_.term.TextAt(neighbour.x - 1, neighbour.y, 3), "101") << h_.Screen();
  });
  h_.app.ExecView(*window);
}

TEST_F(MapWindowTest, APressOnASectorMakesItTheCentre) {
  auto window = NewWindow();
  // Both cells are taken from the layout around 100, before the press replaces it.
  const ui::Point target = CellOf(*window, 101);
  const ui::Point centre = CellOf(*window, 100);
  h_.term.Press(target).Release(target);
  h_.term.Then([&] {
    EXPECT_EQ(h_.term.BeepCount(), 1);
    EXPECT_EQ(u_->CenterSector, 101);
    // One drawing for opening the window and one for the new centre.
    EXPECT_EQ(window->Screen().RedrawCount(), 2);
    EXPECT_EQ(window->PressCell(), target);
    EXPECT_EQ(window->Screen().Map().MapNodes[0].Sector, 101);
    // The centre node is placed in the middle of the area whatever its sector, so 101 now appears
    // in the cell where 100 was.
    EXPECT_EQ(h_.term.TextAt(centre.x - 1, centre.y, 3), "101") << h_.Screen();
    EXPECT_NE(window->Screen().Map().FindNode(201), 0u) << "101's neighbours come on the map";
  });
  h_.term.Key(ui::kKeyEsc);
  h_.app.ExecView(*window);
}

// A press inside MapArea is recorded even if it hits no usable sector; one outside it leaves
// PressCell at its default. In neither case may the bell, the centre or the picture change.
TEST_F(MapWindowTest, PressesThatChooseNoCentreDoNothing) {
  struct Case {
    const char* what;
    std::function<ui::Point(const TMapWindow&)> cell;
    bool recordsPressCell;
  };
  const Case cases[] = {
      {"empty map area", [](const TMapWindow&) { return kEmptyCell; }, true},
      {"a sector without recorded warps",
       [](const TMapWindow& w) { return MapWindowTest::CellOf(w, 300); }, true},
      {"the frame",
       [](const TMapWindow&) {
         return ui::Point{4, 12};
       },
       false},
      {"the last column of the map, which takes no presses",
       [](const TMapWindow&) {
         return ui::Point{70, 12};
       },
       false},
      {"outside the window",
       [](const TMapWindow&) {
         return ui::Point{75, 12};
       },
       false},
  };
  for (const Case& c : cases) {
    // A fresh terminal for each case starts with an empty script and no beeps. The universe is
    // shared, which works because no case may move the centre from 100.
    HeadlessApp h;
    auto window = NewWindow();
    const ui::Point at = c.cell(*window);
    // Guards the fixture: SectorAtCell takes cells relative to the area, here (1, 19), and must
    // find no node there, or the first case would test a press on a sector.
    ASSERT_EQ(window->Screen().SectorAtCell(kEmptyCell.x - kAreaOnScreen.x1,
                                            kEmptyCell.y - kAreaOnScreen.y1),
              0);
    h.term.Idle();
    ui::CellBuffer before;
    h.term.Then([&] { before = h.term.Screen(); });
    h.term.Click(at);
    h.term.Then([&] {
      EXPECT_EQ(h.term.BeepCount(), 0) << c.what;
      EXPECT_EQ(u_->CenterSector, 100) << c.what;
      EXPECT_EQ(window->Screen().RedrawCount(), 1) << c.what;
      EXPECT_EQ(window->PressCell(), c.recordsPressCell ? at : ui::Point{}) << c.what;
      ui::CellBuffer area = AreaOf(h.term.Screen());
      ui::CellBuffer old = AreaOf(before);
      // Only the mouse cursor differs.
      const ui::Point mouse{at.x - kAreaOnScreen.x1, at.y - kAreaOnScreen.y1};
      area.Set(mouse.x, mouse.y, {});
      old.Set(mouse.x, mouse.y, {});
      EXPECT_EQ(area, old) << c.what;
    });
    h.term.Key(ui::kKeyEsc);
    EXPECT_EQ(h.app.ExecView(*window), ui::cmCancel) << c.what;
  }
}

TEST_F(MapWindowTest, APressOnTheCentreRingsAndRedrawsTheSameMap) {
  auto window = NewWindow();
  const ui::Point centre = CellOf(*window, 100);
  ui::CellBuffer before;
  h_.term.Then([&] { before = AreaOf(h_.term.Screen()); });
  // Pressed and then moved away, so that the cursor leaves the map as it was.
  h_.term.Click(centre).MoveMouse({0, 0});
  h_.term.Then([&] {
    EXPECT_EQ(h_.term.BeepCount(), 1);
    EXPECT_EQ(u_->CenterSector, 100);
    // The picture comes out the same, so only the count can show that the press was accepted and
    // the map drawn again.
    EXPECT_EQ(window->Screen().RedrawCount(), 2);
    EXPECT_EQ(AreaOf(h_.term.Screen()), before);
  });
  h_.term.Key(ui::kKeyEsc);
  h_.app.ExecView(*window);
}

TEST_F(MapWindowTest, TheMouseCursorIsTheInvertedCellUnderTheMouse) {
  auto window = NewWindow();
  const ui::Point first = kEmptyCell;             // light grey blank
  const ui::Point second = CellOf(*window, 102);  // white number on dark grey
  const ui::Point frame{71, 12};
  const ui::Point outside{76, 3};
  ui::CellBuffer plain;
  h_.term.Then([&] { plain = h_.term.Screen(); });
  // Compares the whole screen with the plain one, so it also catches a cell that stays inverted
  // after the mouse has left it. An empty position means that no cell may differ.
  const auto expectOnlyInverted = [&](std::optional<ui::Point> at, const char* when) {
    for (int y = 0; y < 25; ++y) {
      for (int x = 0; x < 80; ++x) {
        const ui::Cell was = plain.At(x, y);
        const ui::Cell is = h_.term.Screen().At(x, y);
        if (at && *at == ui::Point{x, y}) {
          EXPECT_EQ(is.ch, was.ch) << when;
          EXPECT_EQ(is.codePoint, was.codePoint) << when;
          // Inverting replaces a colour c by 15 - c. White 15 on dark grey 8 becomes black 0 on
          // light grey 7.
          EXPECT_EQ(15 - (is.attr & 0x0F), was.attr & 0x0F) << when;
          // The plain background is put together from three attribute bits and a separate bright
          // flag: dark grey 8 is 0 + 8.
          EXPECT_EQ(15 - h_.term.BackgroundAt(x, y),
                    (was.attr >> 4 & 7) + (was.brightBackground ? 8 : 0))
              << when;
        } else {
          // ASSERT returns from the lambda alone: it stops this scan at the first wrong cell, but
          // the script goes on.
          ASSERT_EQ(is, was) << when << " at " << x << "," << y;
        }
      }
    }
  };
  h_.term.MoveMouse(first);
  h_.term.Then([&] {
    expectOnlyInverted(first, "on the map");
    EXPECT_EQ(h_.term.BackgroundAt(first.x, first.y), 8);
    EXPECT_EQ(window->MouseCell(), first);
  });
  h_.term.MoveMouse(second);
  h_.term.Then([&] { expectOnlyInverted(second, "on a label"); });
  h_.term.MoveMouse(frame);
  h_.term.Then([&] { expectOnlyInverted(frame, "on the frame"); });
  h_.term.MoveMouse(outside);
  h_.term.Then([&] { expectOnlyInverted(std::nullopt, "outside the window"); });
  h_.term.Key(ui::kKeyEsc);
  h_.app.ExecView(*window);
}

TEST_F(MapWindowTest, ArrowKeysMoveTheHighlightAndEnterCentresOnIt) {
  auto window = NewWindow();
  const ui::Point centre = CellOf(*window, 100);
  const ui::Point right = CellOf(*window, 101);
  h_.term.Then([&] {
    EXPECT_EQ(window->Screen().HighlightedSector(), 100);
    // The highlight is the blue background, over the number and the port class below it.
    EXPECT_EQ(h_.term.BackgroundAt(centre.x, centre.y), 1) << "the centre's label, blue";
    EXPECT_EQ(h_.term.BackgroundAt(centre.x, centre.y + 1), 1);
  });
  h_.term.Key(ui::kKeyRight);
  h_.term.Then([&] {
    EXPECT_EQ(window->Screen().HighlightedSector(), 101);
    EXPECT_EQ(h_.term.BackgroundAt(right.x, right.y), 1) << h_.Screen();
    EXPECT_EQ(h_.term.BackgroundAt(centre.x, centre.y), 8) << "the centre's grey again";
    EXPECT_EQ(h_.term.BeepCount(), 0);
  });
  h_.term.Keys({"Left", "Up"});
  h_.term.Then([&] {
    EXPECT_NE(window->Screen().HighlightedSector(), 100) << "up from the centre";
    EXPECT_NE(window->Screen().HighlightedSector(), 101);
  });
  // The keys end on 101 again. Moving the highlight is silent; Enter rings and redraws just as a
  // press does.
  h_.term.Keys({"Down", "Right", "Enter"});
  h_.term.Then([&] {
    EXPECT_EQ(h_.term.BeepCount(), 1);
    EXPECT_EQ(u_->CenterSector, 101);
    EXPECT_EQ(window->Screen().RedrawCount(), 2);
    EXPECT_EQ(window->Screen().HighlightedSector(), 101);
    EXPECT_EQ(h_.term.TextAt(centre.x - 1, centre.y, 3), "101");
  });
  h_.term.Key(ui::kKeyEsc);
  EXPECT_EQ(h_.app.ExecView(*window), ui::cmCancel);
}

TEST_F(MapWindowTest, EnterOnASectorWithoutWarpsDoesNothing) {
  auto window = NewWindow();
  // Left goes from the centre to 103, and Up from there to 300.
  h_.term.Keys({"Left", "Up"});
  h_.term.Then([&] {
    // Up from 103 (upper left) is 300, whose warps are not recorded.
    ASSERT_EQ(window->Screen().HighlightedSector(), 300) << h_.Screen();
  });
  h_.term.Key(ui::kKeyEnter);
  h_.term.Then([&] {
    EXPECT_EQ(h_.term.BeepCount(), 0);
    EXPECT_EQ(u_->CenterSector, 100);
    EXPECT_EQ(window->Screen().RedrawCount(), 1);
  });
  h_.term.Key(ui::kKeyEsc);
  h_.app.ExecView(*window);
}

TEST_F(MapWindowTest, SSavesBothPicturesAndABoxNamesTheFilesAndWhereTheyAre) {
  auto window = NewWindow();
  const std::string saved = "Saved the map as map-100.png and map-100.svg in " + dir_.File("");
  h_.term.Type("s");
  h_.term.Then([&] {
    // rfind with position 0 tests for a prefix: the file must begin with the first four bytes of
    // the PNG signature.
    EXPECT_EQ(ReadFileBytes(dir_.File("map-100.png")).rfind("\x89PNG", 0), 0u);
    EXPECT_NE(ReadFileBytes(dir_.File("map-100.svg")).find("<svg"), std::string::npos);
    EXPECT_TRUE(h_.term.Contains("Saved the map as map-100.png and map-100.svg")) << h_.Screen();
  });
  // Enter closes the message box, which has to be gone before the window can take the next click.
  h_.term.Key(ui::kKeyEnter);
  h_.term.Then([&] {
    EXPECT_FALSE(h_.term.Contains("Saved the map as")) << h_.Screen();
    EXPECT_EQ(window->Title(), "Regional Map");
  });
  // Upper case as well, after a new centre: named after it.
  h_.term.Click(CellOf(*window, 102)).Type("S");
  h_.term.Then([&] {
    EXPECT_TRUE(std::filesystem::exists(dir_.File("map-102.svg")));
    EXPECT_TRUE(h_.term.Contains("map-102.png and map-102.svg")) << h_.Screen();
  });
  h_.term.Key(ui::kKeyEnter);
  h_.term.Key(ui::kKeyEsc);
  h_.app.ExecView(*window);
  // Checks the wording apart from the screen, including the full directory and the case of an
  // empty one.
  MapPicturesSaved names;
  names.PngName = "map-100.png";
  names.SvgName = "map-100.svg";
  EXPECT_EQ(MapPicturesSavedText(names, dir_.File("")), saved + ".");
  EXPECT_EQ(MapPicturesSavedText(names, ""),
            "Saved the map as map-100.png and map-100.svg in the current directory.");
}

TEST_F(MapWindowTest, APictureThatCannotBeWrittenIsReported) {
  // Built directly because NewWindow would pass the existing directory. This one does not exist,
  // so writing fails.
  TMapWindow window(u_.store(), dir_.File("missing/"), RealFileSystem(), CellGlyphs::kBraille);
  h_.term.Type("s");
  h_.term.Then([&] {
    EXPECT_TRUE(h_.term.Contains("Cannot write map-100.png:")) << h_.Screen();
    EXPECT_TRUE(h_.term.Contains(" Error ")) << h_.Screen();
  });
  h_.term.Key(ui::kKeyEnter);
  h_.term.Then([&] {
    EXPECT_FALSE(h_.term.Contains("Cannot write")) << h_.Screen();
    EXPECT_EQ(window.Title(), "Regional Map");
  });
  h_.term.Key(ui::kKeyEsc);
  EXPECT_EQ(h_.app.ExecView(window), ui::cmCancel);
  // A failed save must leave neither a partial picture nor a newly made directory.
  EXPECT_TRUE(std::filesystem::is_empty(dir_.path()));
}

TEST_F(MapWindowTest, LeavingRestoresTheScreenAsItWasBefore) {
  struct Case {
    const char* how;
    std::function<void(ui::HeadlessTerminal&)> leave;
  } cases[] = {
      {"Esc", [](ui::HeadlessTerminal& t) { t.Key(ui::kKeyEsc); }},
      {"the close box",
       [](ui::HeadlessTerminal& t) {
         t.Click({7, 1});
       }},
  };
  for (const Case& c : cases) {
    HeadlessApp h;
    // The map window covers this one only in part, so closing it has to bring the hidden columns
    // back.
    ui::Window list({40, 3, 78, 20}, "Sectors");
    h.app.GetDesktop().InsertView(list);
    h.app.Flush();
    const ui::CellBuffer before = h.term.Screen();

    auto window = NewWindow();
    // The first case leaves 101 as the centre in the shared universe, so in the second the window
    // opens on 101 and the click hits the centre itself.
    h.term.MoveMouse({20, 10}).Click(CellOf(*window, 101));
    h.term.Then([&] { EXPECT_NE(h.term.Screen(), before) << c.how; });
    c.leave(h.term);
    // Runs only if the window is still waiting for input after it should have closed, and then
    // fails the test.
    h.term.Probe([&] { ADD_FAILURE() << "still open after " << c.how; });
    EXPECT_EQ(h.app.ExecView(*window), ui::cmCancel) << c.how;
    EXPECT_EQ(window->Owner(), nullptr) << c.how;
    h.app.Flush();
    EXPECT_EQ(h.term.Screen(), before) << c.how << h.Screen();
  }
}

TEST_F(MapWindowTest, TheCommandOpensOnTheCentreChosenLast) {
  // The sector is captured by value because the callback runs after this lambda has returned. Its
  // click is added while the script is running and has to arrive before the Esc queued below, or
  // the window would close with the old centre.
  const auto pressSector = [&](std::uint16_t sector) {
    // The window of the command is out of reach; find the sector on the screen.
    h_.term.Then([&, sector] {
      const std::optional<ui::Point> at = h_.term.Find(std::to_string(sector));
      ASSERT_TRUE(at.has_value()) << h_.Screen();
      // Find gives the label's first digit; one column further is the node's own cell.
      h_.term.Click({at->x + 1, at->y});
    });
  };
  pressSector(102);
  h_.term.Key(ui::kKeyEsc);
  // This is the name of the ASCII character set, so the command runs as on a terminal without
  // UTF-8.
  RunMapCommand(h_.app, u_.store(), dir_.path(), "ANSI_X3.4-1968");
  EXPECT_EQ(u_->CenterSector, 102);
  EXPECT_EQ(h_.term.BeepCount(), 1);

  h_.term.Then([&] {
    // The centre of the map is at (264, 168) of the area: screen cell (38, 12).
    EXPECT_EQ(h_.term.TextAt(37, 12, 3), "102") << h_.Screen();
  });
  h_.term.Key(ui::kKeyEsc);
  RunMapCommand(h_.app, u_.store(), dir_.path(), "ANSI_X3.4-1968");
  EXPECT_EQ(h_.app.GetDesktop().Children().size(), 0u);
}

}  // namespace
}  // namespace nvq
