#pragma once

#include <string>

// Telnet commands, as bytes to put together in string literals ("a" IAC WILL "\x01").
#define IAC "\xFF"
#define WILL "\xFB"
#define WONT "\xFC"
#define DO "\xFD"
#define DONT "\xFE"
#define SB "\xFA"
#define SE "\xF0"
#define NOP "\xF1"

namespace nvq::test {

// A NUL byte, which a string literal would end at.
inline const std::string kNul(1, '\0');

}  // namespace nvq::test
