#pragma once

#include <array>
#include <string_view>

#include "base/view_bounds.h"
#include "trade/next_port.h"

namespace nvq {

// The "Find next port" dialog, its controls in insertion order. Texts are in code page 437.
// After construction the focus goes to the class check boxes.
namespace next_port_dialog {
inline constexpr std::string_view kTitle = "Find next port";
inline constexpr ViewBounds kBounds{21, 3, 63, 16};
inline constexpr ViewBounds kClassBoxes{2, 3, 11, 11};  // initially none ticked
inline constexpr const std::array<std::string_view, 8>& kClassTexts = kPortClassTexts;
inline constexpr ViewBounds kTypeLabel{2, 2, 7, 3};  // linked to the class boxes
inline constexpr std::string_view kTypeText = "Type";

struct ButtonPlace {
  ViewBounds bounds;
  bool leftAligned;  // the last button is a plain, centred one
};
// The places of the buttons of kNextPortButtons, in the same order.
inline constexpr std::array<ButtonPlace, 6> kButtonPlaces = {{
    {{14, 3, 27, 5}, true},
    {{14, 4, 27, 6}, true},
    {{14, 5, 27, 7}, true},
    {{27, 3, 40, 5}, true},
    {{27, 4, 40, 6}, true},
    {{27, 5, 40, 7}, false},
}};

inline constexpr ViewBounds kStartField{26, 8, 32, 9};
inline constexpr int kStartMaxLength = 5;
inline constexpr int kStartMin = 1;  // the maximum is the universe's SectorCount
inline constexpr ViewBounds kStartHistory{32, 8, 35, 9};
inline constexpr int kStartHistoryId = 2;  // shared by every start-sector field
inline constexpr ViewBounds kStartLabel{18, 8, 25, 9};
inline constexpr std::string_view kStartText = "Start:";
inline constexpr ViewBounds kCancelButton{14, 10, 26, 12};
inline constexpr std::string_view kCancelText = "~C~ancel";
inline constexpr ViewBounds kOkButton{28, 10, 40, 12};  // default button
inline constexpr std::string_view kOkText = "~O~k";
// Headings over the two button columns; the leading 0x03 centres them.
inline constexpr ViewBounds kBuyHeading{15, 2, 26, 3};
inline constexpr std::string_view kBuyHeadingText = "\003Buy";
inline constexpr ViewBounds kSellHeading{28, 2, 39, 3};
inline constexpr std::string_view kSellHeadingText = "\003Sell";
// A frame around the "Start:" field.
inline constexpr ViewBounds kFrameTop{15, 7, 39, 8};
inline constexpr std::string_view kFrameTopText =
    "\xDA\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4"
    "\xBF";
inline constexpr ViewBounds kFrameLeft{15, 8, 17, 9};
inline constexpr ViewBounds kFrameRight{38, 8, 40, 9};
inline constexpr std::string_view kFrameSideText = "\xB3";
inline constexpr ViewBounds kFrameBottom{15, 9, 39, 10};
inline constexpr std::string_view kFrameBottomText =
    "\xC0\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4"
    "\xD9";
}  // namespace next_port_dialog

}  // namespace nvq
