/*
 * Connects the map screen to the window's events: arrow keys move its highlight, Enter and mouse
 * presses pass a sector to Recentre, and S writes pictures from the store. Handlers change screen_
 * and then call Invalidate, and DrawGraphics paints the cells screen_ gives at that moment. The
 * base class sees each event first.
 */
#include "map/map_window.h"

#include "map/map_picture_files.h"
#include "ui/application.h"
#include "ui/message_box.h"

namespace nvq {
namespace {
constexpr const char* kMapHelp =
    "Regional map\n"
    "\n"
    "The centre sector and its neighbours a few warps away\n"
    "Solid nodes: explored sectors; hatched nodes: unexplored ones\n"
    "A line: a two-way link; a dotted wedge: a one-way warp, narrowing\n"
    "the way it leads; a short light stub: a warp to a sector off the map\n"
    "\n"
    "arrow keys  move the highlight to a neighbouring node\n"
    "Enter, a mouse click  centre the map on that sector\n"
    "S  save the map as map-N.png and map-N.svg in the program's directory\n"
    "Esc  close\n";
}  // namespace

TMapWindow::TMapWindow(SectorStore& store, std::string programDir, FileSystem& fs,
                       CellGlyphs glyphs)
    : TGraphWindow(kBounds, kTitle),
      store_(store),
      programDir_(std::move(programDir)),
      fs_(fs),
      screen_(store, glyphs) {}

void TMapWindow::DrawGraphics(ui::Canvas& canvas) {
  help = kMapHelp;
  // The offset turns map cells into window cells: 5 - 4 gives column 1 and 1 - 0 gives row 1, just
  // inside the frame.
  DrawCells(canvas, screen_.Cells(), {MapArea.x1 - kBounds.x1, MapArea.y1 - kBounds.y1});
}

void TMapWindow::HandleEvent(ui::Event& event) {
  // The base class may change the event, so a copy is kept. A mouse press is acted on even if the
  // base consumed it, while a key counts only if the event is still a key afterwards.
  const ui::Event seen = event;
  TGraphWindow::HandleEvent(event);
  if (EndState()) return;
  switch (seen.kind) {
    case ui::EventKind::kMouseDown:
      Press(seen.where);
      break;
    case ui::EventKind::kKey:
      if (event.kind == ui::EventKind::kKey) HandleKey(event);
      break;
    default:
      break;
  }
}

void TMapWindow::Press(ui::Point where) {
  // MapArea is in desktop cells, so the press is converted before the test; desktop cell (15, 6)
  // then becomes map cell (10, 5).
  const ui::Point inDesktop = Owner() != nullptr ? Owner()->MakeLocal(where) : where;
  if (!MapArea.Contains(inDesktop)) return;
  pressCell_ = where;
  Recentre(screen_.SectorAtCell(inDesktop.x - MapArea.x1, inDesktop.y - MapArea.y1));
}

void TMapWindow::HandleKey(ui::Event& event) {
  switch (event.key) {
    case ui::kKeyLeft:
      screen_.MoveHighlight(MapDirection::kLeft);
      break;
    case ui::kKeyRight:
      screen_.MoveHighlight(MapDirection::kRight);
      break;
    case ui::kKeyUp:
      screen_.MoveHighlight(MapDirection::kUp);
      break;
    case ui::kKeyDown:
      screen_.MoveHighlight(MapDirection::kDown);
      break;
    case ui::kKeyEnter:
      Recentre(screen_.HighlightedSector());
      break;
    case 's':
    case 'S':
      SavePictures();
      break;
    default:
      // Other keys leave the event uncleared and cause no redraw.
      return;
  }
  event.Clear();
  Invalidate();
}

void TMapWindow::Recentre(std::uint16_t sector) {
  if (sector == 0 || !screen_.CentreOn(sector)) return;
  if (ui::Application* app = App()) app->GetTerminal().Beep();
  Invalidate();
}

void TMapWindow::SavePictures() {
  // The pictures are written even when there is no application to report the result.
  const MapPicturesSaved saved = SaveMapPictures(store_, programDir_, fs_);
  ui::Application* app = App();
  if (app == nullptr) return;
  // The confirmation stays until it is answered, and says where the files went.
  if (saved.Ok) {
    ui::MessageBox(*app, MapPicturesSavedText(saved, programDir_),
                   ui::kMessageInformation | ui::kButtonOK);
    return;
  }
  ui::MessageBox(*app, "Cannot write " + saved.FailedName + ": " + saved.Error,
                 ui::kMessageError | ui::kButtonOK);
}

}  // namespace nvq
