#pragma once

#include "ui/colours.h"

namespace nvq::ui {

// The colours of everything drawn inside one window. A view asks GetPalette() for the palette
// of the window it sits in and picks the role it draws, e.g. GetPalette().scrollerNormal.
struct Palette {
  Attr background;  // interior of the window
  Attr framePassive;
  Attr frameActive;
  Attr frameIcon;  // close box and the resize corner
  Attr scrollBarPage;
  Attr scrollBarIcons;
  Attr scrollerNormal;    // ordinary text of a scroller
  Attr scrollerSelected;  // emphasised text of a scroller
  Attr scrollerDim;       // less important text of a scroller
  Attr staticText;
  Attr labelNormal;
  Attr labelSelected;  // the label of the control that has the focus
  Attr labelShortcut;
  Attr buttonNormal;
  Attr buttonDefault;
  Attr buttonSelected;
  Attr buttonDisabled;
  Attr buttonShortcut;
  Attr buttonShadow;
  Attr clusterNormal;
  Attr clusterSelected;
  Attr clusterShortcut;
  Attr inputNormal;
  Attr inputSelected;  // selected text inside the line
  Attr inputArrows;
  Attr historyArrow;
  Attr historySides;
  Attr listNormal;
  Attr listFocused;   // the current item while the list has the focus
  Attr listSelected;  // the current item while the list does not have the focus
  Attr listDivider;
  Attr infoPane;

  // Grey dialogs, the default for Dialog.
  static const Palette& Gray();
  // Blue windows with yellow text.
  static const Palette& Blue();
  // Cyan windows, for secondary lists.
  static const Palette& Cyan();
};

// The colours outside any window: desktop, menus and status line.
struct AppColours {
  Attr desktop;
  Attr menuNormal;
  Attr menuShortcut;
  Attr menuSelected;
  Attr menuSelectedShortcut;
  Attr menuDisabled;
  Attr statusNormal;
  Attr statusShortcut;
  Attr statusSelected;
  Attr shadow;  // what a shadow does to the cells it falls on

  static const AppColours& Classic();
};

inline constexpr std::uint8_t kDesktopPattern = 0xB0;

}  // namespace nvq::ui
