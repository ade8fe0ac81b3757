/*
 * Copies telnet data in whole runs, each found with memchr and ending at the byte that needs care:
 * 0xFF when sending, CR when receiving.
 */
#include "online/telnet_bytes.h"

#include <cstring>

namespace nvq {
namespace {
constexpr char kIac = '\xFF';
}  // namespace

void AppendIacDoubled(std::string_view data, std::string& out) {
  while (!data.empty()) {
    const void* found = std::memchr(data.data(), static_cast<unsigned char>(kIac), data.size());
    if (found == nullptr) {
      out.append(data);
      return;
    }
    // The run includes the 0xFF, so one more doubles it: 41 FF 42 becomes 41 FF FF 42.
    const auto run = static_cast<std::size_t>(static_cast<const char*>(found) - data.data()) + 1;
    out.append(data.substr(0, run));
    out += kIac;
    data.remove_prefix(run);
  }
}

void AppendDroppingNulAfterCr(std::string_view data, bool& afterCr, std::string& out) {
  if (data.empty()) return;
  // Completes a pair split between calls: "A\r", then "\0B", gives "A\rB".
  if (afterCr && data.front() == '\0') data.remove_prefix(1);
  afterCr = false;
  while (!data.empty()) {
    const void* found = std::memchr(data.data(), '\r', data.size());
    if (found == nullptr) {
      out.append(data);
      return;
    }
    const auto run = static_cast<std::size_t>(static_cast<const char*>(found) - data.data()) + 1;
    out.append(data.substr(0, run));
    data.remove_prefix(run);
    if (data.empty()) {
      afterCr = true;
      return;
    }
    if (data.front() == '\0') data.remove_prefix(1);
  }
}

}  // namespace nvq
