#pragma once

#include <cstdint>
#include <string>

#include "gfx/terminal_cells.h"
#include "map/graph_window.h"
#include "map/map_area.h"
#include "map/map_area_screen.h"
#include "platform/file_system.h"
#include "universe/sector_store.h"

namespace nvq {

// The window "Regional Map": the map around store.CenterSector over the whole interior. A mouse
// press on a sector whose warps are recorded makes it the centre (with the bell) and redraws the
// map around it; so does Enter on the node that the arrow keys highlight. S saves the map as
// PNG and SVG pictures into the program's directory. The centre chosen last stays in the store
// for the next opening.
class TMapWindow : public TGraphWindow {
 public:
  // The window on the desktop, in the desktop's cells.
  static constexpr ui::Rect kBounds{4, 0, 72, 23};
  // The interior of the frame, in pixels of the desktop, 8 x 16 pixels a cell. The map's
  // viewport on the screen lies one row lower, below the menu bar.
  static constexpr int MapLeft = (kBounds.x1 + 1) * kCellPixelWidth;
  static constexpr int MapTop = (kBounds.y1 + 1) * kCellPixelHeight;
  static constexpr int MapRight = (kBounds.x2 - 1) * kCellPixelWidth;
  static constexpr int MapBottom = (kBounds.y2 - 1) * kCellPixelHeight;
  // The cells that take mouse presses, in the desktop's cells: the interior without its last
  // column.
  static constexpr ui::Rect MapArea{kBounds.x1 + 1, kBounds.y1 + 1, kBounds.x2 - 2, kBounds.y2 - 1};

  static constexpr const char* kTitle = "Regional Map";

  // fs writes the pictures; programDir is where they go.
  TMapWindow(SectorStore& store, std::string programDir, FileSystem& fs, CellGlyphs glyphs);

  // The screen cell of the last mouse press inside the map area; (0, 0) before the first.
  ui::Point PressCell() const { return pressCell_; }
  const MapAreaScreen& Screen() const { return screen_; }

  void HandleEvent(ui::Event& event) override;

 protected:
  void DrawGraphics(ui::Canvas& canvas) override;

 private:
  void Press(ui::Point where);
  void HandleKey(ui::Event& event);
  // Re-centres on sector by the rule of MapAreaScreen::CentreOn, with the bell when it does.
  void Recentre(std::uint16_t sector);
  void SavePictures();

  SectorStore& store_;
  std::string programDir_;
  FileSystem& fs_;
  MapAreaScreen screen_;
  ui::Point pressCell_{0, 0};
};

static_assert(TMapWindow::MapLeft == kMapViewport.x1 && TMapWindow::MapRight == kMapViewport.x2);
static_assert(TMapWindow::MapTop + kCellPixelHeight == kMapViewport.y1 &&
              TMapWindow::MapBottom + kCellPixelHeight == kMapViewport.y2);

}  // namespace nvq
