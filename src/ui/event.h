#pragma once

#include "ui/commands.h"
#include "ui/geometry.h"
#include "ui/keys.h"

namespace nvq::ui {

enum class EventKind {
  kNothing,  // handled, or nothing to do
  kKey,
  kMouseDown,  // left button pressed
  kMouseUp,    // left button released
  kMouseMove,
  kWheel,
  kCommand,
  kIdle,    // no input is waiting
  kResize,  // the terminal changed its size
};

// What reaches a view's HandleEvent. A view that acts on an event calls Clear() so that no other
// view acts on it as well.
struct Event {
  EventKind kind = EventKind::kNothing;
  Key key = 0;               // kKey
  Point where;               // mouse events: the screen cell
  bool doubleClick = false;  // kMouseDown: the second press at the same cell in quick succession
  int wheel = 0;             // kWheel: -1 away from the user (up), +1 towards (down)
  Command command = 0;       // kCommand
  // kIdle: a view that has more work to do at once sets this; the loop then sends the next idle
  // event straight away instead of waiting for input.
  bool busy = false;

  static Event Of(EventKind kind) {
    Event event;
    event.kind = kind;
    return event;
  }
  static Event OfKey(Key k) {
    Event event = Of(EventKind::kKey);
    event.key = k;
    return event;
  }
  static Event OfCommand(Command c) {
    Event event = Of(EventKind::kCommand);
    event.command = c;
    return event;
  }
  static Event OfMouse(EventKind kind, Point at) {
    Event event = Of(kind);
    event.where = at;
    return event;
  }

  bool IsMouse() const {
    return kind == EventKind::kMouseDown || kind == EventKind::kMouseUp ||
           kind == EventKind::kMouseMove || kind == EventKind::kWheel;
  }
  bool IsKey(Key k) const { return kind == EventKind::kKey && key == k; }
  bool IsCommand(Command c) const { return kind == EventKind::kCommand && command == c; }
  void Clear() { kind = EventKind::kNothing; }
};

}  // namespace nvq::ui
