/*
 * Supplies the fixed colour tables that views read their roles from. Gray is the one complete
 * window table; Blue and Cyan start as copies of it and replace the roles that lie directly on the
 * window's interior. Buttons, clusters, input lines, list items and infoPane therefore look the
 * same in all three, and a change to them in Gray reaches the other two. Each table is built on
 * first use and handed out by reference for the rest of the run.
 */
#include "ui/palette.h"

namespace nvq::ui {
namespace {
// Short names so that each entry below reads as text colour, then background colour.
constexpr Colour kBlack = Colour::kBlack;
constexpr Colour kBlue = Colour::kBlue;
constexpr Colour kGreen = Colour::kGreen;
constexpr Colour kCyan = Colour::kCyan;
constexpr Colour kRed = Colour::kRed;
constexpr Colour kLightGray = Colour::kLightGray;
constexpr Colour kDarkGray = Colour::kDarkGray;
constexpr Colour kLightGreen = Colour::kLightGreen;
constexpr Colour kLightCyan = Colour::kLightCyan;
constexpr Colour kYellow = Colour::kYellow;
constexpr Colour kWhite = Colour::kWhite;
constexpr Colour kLightRed = Colour::kLightRed;
}  // namespace

// The initialisers must stay in the order in which Palette declares its members. A new role needs
// an entry here, since one left out gets an empty value without an error, and Blue and Cyan would
// copy that.
const Palette& Palette::Gray() {
  static const Palette palette{
      .background = MakeAttr(kBlack, kLightGray),
      .framePassive = MakeAttr(kBlack, kLightGray),
      .frameActive = MakeAttr(kWhite, kLightGray),
      .frameIcon = MakeAttr(kLightGreen, kLightGray),
      .scrollBarPage = MakeAttr(kCyan, kBlue),
      .scrollBarIcons = MakeAttr(kCyan, kBlue),
      .scrollerNormal = MakeAttr(kBlack, kLightGray),
      .scrollerSelected = MakeAttr(kWhite, kLightGray),
      .scrollerDim = MakeAttr(kDarkGray, kLightGray),
      .staticText = MakeAttr(kBlack, kLightGray),
      .labelNormal = MakeAttr(kBlack, kLightGray),
      .labelSelected = MakeAttr(kWhite, kLightGray),
      .labelShortcut = MakeAttr(kYellow, kLightGray),
      .buttonNormal = MakeAttr(kBlack, kGreen),
      .buttonDefault = MakeAttr(kLightCyan, kGreen),
      .buttonSelected = MakeAttr(kWhite, kGreen),
      .buttonDisabled = MakeAttr(kDarkGray, kLightGray),
      .buttonShortcut = MakeAttr(kYellow, kGreen),
      .buttonShadow = MakeAttr(kBlack, kLightGray),
      .clusterNormal = MakeAttr(kBlack, kCyan),
      .clusterSelected = MakeAttr(kWhite, kCyan),
      .clusterShortcut = MakeAttr(kYellow, kCyan),
      .inputNormal = MakeAttr(kWhite, kBlue),
      .inputSelected = MakeAttr(kWhite, kGreen),
      .inputArrows = MakeAttr(kLightGreen, kBlue),
      .historyArrow = MakeAttr(kBlack, kGreen),
      .historySides = MakeAttr(kGreen, kLightGray),
      .listNormal = MakeAttr(kBlack, kCyan),
      .listFocused = MakeAttr(kWhite, kGreen),
      .listSelected = MakeAttr(kYellow, kCyan),
      .listDivider = MakeAttr(kBlue, kCyan),
      .infoPane = MakeAttr(kYellow, kBlue),
  };
  return palette;
}

const Palette& Palette::Blue() {
  // The lambda runs once, when the static is initialised, so the finished palette can be const.
  static const Palette palette = [] {
    Palette p = Gray();
    p.background = MakeAttr(kYellow, kBlue);
    p.framePassive = MakeAttr(kLightGray, kBlue);
    p.frameActive = MakeAttr(kWhite, kBlue);
    p.frameIcon = MakeAttr(kLightGreen, kBlue);
    // Gray's pair swapped: a bar with a blue background would merge into the blue window.
    p.scrollBarPage = MakeAttr(kBlue, kCyan);
    p.scrollBarIcons = MakeAttr(kBlue, kCyan);
    p.scrollerNormal = MakeAttr(kYellow, kBlue);
    // Emphasis reverses to a light grey background here, while Gray and Cyan only turn the text
    // white.
    p.scrollerSelected = MakeAttr(kBlue, kLightGray);
    p.scrollerDim = MakeAttr(kLightGray, kBlue);
    p.staticText = MakeAttr(kYellow, kBlue);
    p.labelNormal = MakeAttr(kLightGray, kBlue);
    p.labelSelected = MakeAttr(kWhite, kBlue);
    p.labelShortcut = MakeAttr(kYellow, kBlue);
    // The shadow and the history sides are drawn against the window's interior, so their
    // background has to follow it.
    p.buttonShadow = MakeAttr(kBlack, kBlue);
    p.historySides = MakeAttr(kGreen, kBlue);
    return p;
  }();
  return palette;
}

// Has the same set of overrides as Blue; a role that depends on the interior colour belongs in
// both.
const Palette& Palette::Cyan() {
  static const Palette palette = [] {
    Palette p = Gray();
    p.background = MakeAttr(kBlue, kCyan);
    p.framePassive = MakeAttr(kLightGray, kCyan);
    p.frameActive = MakeAttr(kWhite, kCyan);
    p.frameIcon = MakeAttr(kLightGreen, kCyan);
    // Equal to Gray's values, as blue already stands out from a cyan interior.
    p.scrollBarPage = MakeAttr(kCyan, kBlue);
    p.scrollBarIcons = MakeAttr(kCyan, kBlue);
    p.scrollerNormal = MakeAttr(kBlue, kCyan);
    p.scrollerSelected = MakeAttr(kWhite, kCyan);
    p.scrollerDim = MakeAttr(kDarkGray, kCyan);
    p.staticText = MakeAttr(kBlack, kCyan);
    p.labelNormal = MakeAttr(kBlack, kCyan);
    p.labelSelected = MakeAttr(kWhite, kCyan);
    p.labelShortcut = MakeAttr(kYellow, kCyan);
    p.buttonShadow = MakeAttr(kBlack, kCyan);
    p.historySides = MakeAttr(kGreen, kCyan);
    return p;
  }();
  return palette;
}

// A selected menu entry changes its background to green, and its shortcut goes from red to light
// red with it. The status line has no separate shortcut colour for a selected item.
const AppColours& AppColours::Classic() {
  static const AppColours colours{
      .desktop = MakeAttr(kLightGray, kBlue),
      .menuNormal = MakeAttr(kBlack, kLightGray),
      .menuShortcut = MakeAttr(kRed, kLightGray),
      .menuSelected = MakeAttr(kBlack, kGreen),
      .menuSelectedShortcut = MakeAttr(kLightRed, kGreen),
      .menuDisabled = MakeAttr(kDarkGray, kLightGray),
      .statusNormal = MakeAttr(kBlack, kLightGray),
      .statusShortcut = MakeAttr(kRed, kLightGray),
      .statusSelected = MakeAttr(kBlack, kGreen),
      .shadow = MakeAttr(kDarkGray, kBlack),
  };
  return colours;
}

}  // namespace nvq::ui
