#pragma once

#include <cstdint>

namespace nvq::ui {

// A command is a 16-bit value carried by a command event. The toolkit's own keep these values;
// an application numbers its own from 100 on.
using Command = std::uint16_t;

inline constexpr Command cmValid = 0;  // asked of a view before it runs: "can you work?"
inline constexpr Command cmQuit = 1;
inline constexpr Command cmClose = 4;
inline constexpr Command cmOK = 10;
inline constexpr Command cmCancel = 11;
inline constexpr Command cmYes = 12;
inline constexpr Command cmNo = 13;

}  // namespace nvq::ui
