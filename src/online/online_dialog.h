#pragma once

#include <string_view>

#include "base/view_bounds.h"
#include "ui/commands.h"

namespace nvq {

// The commands of the Start and Pause buttons of the Online Activity dialog.
inline constexpr ui::Command cmOnlineStart = 10100;
inline constexpr ui::Command cmOnlinePause = 10101;

// The "Online Activity" dialog, its controls in insertion order. The three fields are read-only
// (not selectable); after construction the focus is on "~O~k".
namespace online_dialog {
inline constexpr std::string_view kTitle = "Online Activity";
inline constexpr ViewBounds kBounds{0, 6, 80, 23};  // on the desktop
inline constexpr ViewBounds kStatusField{12, 2, 61, 3};
inline constexpr int kStatusMaxLength = 80;
inline constexpr ViewBounds kStatusLabel{2, 2, 12, 3};
inline constexpr std::string_view kStatusText = "Status : ";
inline constexpr ViewBounds kLinesField{12, 4, 24, 5};
inline constexpr int kLinesMaxLength = 10;
inline constexpr ViewBounds kLinesLabel{2, 4, 12, 5};
inline constexpr std::string_view kLinesText = "Lines  : ";
inline constexpr ViewBounds kTimeField{49, 4, 61, 5};
inline constexpr int kTimeMaxLength = 10;
inline constexpr ViewBounds kTimeLabel{41, 4, 49, 5};
inline constexpr std::string_view kTimeText = "Time :";
inline constexpr ViewBounds kOkButton{64, 2, 77, 4};
inline constexpr std::string_view kOkText = "~O~k";
inline constexpr ViewBounds kCancelButton{64, 4, 77, 6};
inline constexpr std::string_view kCancelText = "~C~ancel";
inline constexpr ViewBounds kStartButton{49, 6, 62, 8};
inline constexpr std::string_view kStartText = "~S~tart";
inline constexpr ViewBounds kPauseButton{64, 6, 77, 8};
inline constexpr std::string_view kPauseText = "~P~ause";
inline constexpr ViewBounds kHistoryBar{79, 8, 80, 16};  // vertical
// The history view grows with the dialog's right and bottom edges.
inline constexpr ViewBounds kHistoryView{1, 8, 79, 16};
inline constexpr ScrollLimit kHistoryLimit{100, 1};
inline constexpr int kHistoryRows = 8;
inline constexpr int kHistoryRowWidth = 78;
}  // namespace online_dialog

}  // namespace nvq
