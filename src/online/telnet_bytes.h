#pragma once

#include <string>
#include <string_view>

namespace nvq {

// Appends data to out as telnet data bytes: each 0xFF (IAC) doubled. The runs between them are
// appended whole; libtelnet's telnet_send, which gives the same bytes, goes one byte at a time,
// and the proxy passes everything the host sends to the player's client through here.
void AppendIacDoubled(std::string_view data, std::string& out);

// Appends received data bytes to out without the NUL of a CR NUL (a bare carriage return).
// afterCr tells whether the byte before data was a CR, and is left telling it for the next call.
void AppendDroppingNulAfterCr(std::string_view data, bool& afterCr, std::string& out);

}  // namespace nvq
