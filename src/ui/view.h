#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "ui/canvas.h"
#include "ui/commands.h"
#include "ui/event.h"
#include "ui/geometry.h"
#include "ui/palette.h"

namespace nvq::ui {

class Application;
class Group;

// How a view follows when its owner changes size: the flagged edges move by the owner's change.
enum GrowFlags : std::uint8_t {
  kGrowLoX = 1,  // left edge follows the owner's right edge
  kGrowLoY = 2,  // top edge follows the owner's bottom edge
  kGrowHiX = 4,  // right edge follows the owner's right edge
  kGrowHiY = 8,  // bottom edge follows the owner's bottom edge
  kGrowAll = 15,
};

// A rectangle of the screen that draws itself and reacts to events. Bounds are relative to the
// owning group. A view is inserted into at most one group at a time; destroying a view that is
// inserted removes it from its owner first.
class View {
 public:
  explicit View(const Rect& bounds);
  virtual ~View();
  View(const View&) = delete;
  View& operator=(const View&) = delete;

  // Geometry.
  const Rect& Bounds() const { return bounds_; }
  Rect Extent() const { return {0, 0, bounds_.Width(), bounds_.Height()}; }
  int Width() const { return bounds_.Width(); }
  int Height() const { return bounds_.Height(); }
  virtual void SetBounds(const Rect& bounds);
  void MoveTo(Point topLeft);
  Point MakeGlobal(Point local) const;
  Point MakeLocal(Point global) const;
  // Whether the screen cell lies inside this (visible) view.
  bool ContainsGlobal(Point global) const;
  std::uint8_t growMode = 0;

  // Place in the tree.
  Group* Owner() const { return owner_; }
  // The application this view is inserted into, directly or through its owners; null while the
  // view is not inserted.
  Application* App() const;
  virtual Application* AsApplication() { return nullptr; }

  // State.
  bool IsVisible() const { return visible_; }
  void SetVisible(bool visible);
  bool IsSelectable() const { return selectable_; }
  void SetSelectable(bool selectable) { selectable_ = selectable; }
  // The current view of its owner.
  bool IsSelected() const;
  // Selected in every owner up to the application: keys reach this view first.
  bool IsFocused() const;
  // Makes this view its owner's current view (windows also come to the front).
  void Select();
  // Whether the application is running this view modally right now.
  bool IsModal() const;

  // Options.
  bool preProcess = false;   // sees keys before the focused view (menu bar, status line)
  bool postProcess = false;  // sees keys the focused view left alone (buttons, labels)
  bool topSelect = false;    // comes to the front when selected (windows)
  bool framed = false;       // the owner draws a single-line frame around the view
  bool shadow = false;       // the owner darkens the cells below and to the right
  // What F1 shows while this view, or one inside it without a help text of its own, has the
  // focus: its keys and what its columns and colours mean. Lines end with '\n'.
  std::string help;

  // The text cursor, shown while the view has the focus.
  void SetCursor(Point position) { cursor_ = position; }
  void ShowCursor(bool show) { cursorVisible_ = show; }
  Point Cursor() const { return cursor_; }
  bool CursorVisible() const { return cursorVisible_; }

  // Behaviour to override.
  virtual void Draw(Canvas& canvas);
  virtual void HandleEvent(Event& event);
  // Whether the view may end (or, for cmValid, start) with this command; a view that refuses
  // says why to the user itself.
  virtual bool Valid(Command command);
  // Ends the modal view this view belongs to with the command.
  virtual void EndModal(Command command);
  virtual const Palette& GetPalette() const;
  // Called on every view of a dialog that ends with cmOK, so that history buttons keep the text.
  virtual void RecordHistory() {}
  // Called when the view becomes or stops being its owner's current view.
  virtual void SelectionChanged(bool selected);

  // The command the modal run ended with; nullopt while it runs.
  std::optional<Command> EndState() const { return endState_; }
  void SetEndState(std::optional<Command> state) { endState_ = state; }

  // Asks for the screen to be redrawn before the program next waits for input.
  void Invalidate();
  // Queues a command event for the modal view.
  void PostCommand(Command command);
  // Sends every mouse event to this view until ReleaseMouse (for dragging).
  void CaptureMouse();
  void ReleaseMouse();

 private:
  friend class Group;

  Rect bounds_;
  Group* owner_ = nullptr;
  bool visible_ = true;
  bool selectable_ = false;
  Point cursor_;
  bool cursorVisible_ = false;
  std::optional<Command> endState_;
};

}  // namespace nvq::ui
