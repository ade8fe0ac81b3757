/*
 * Runs a table of address texts through ParseListenAddress and checks that each one either splits
 * into host and port or is refused.
 */
#include <gtest/gtest.h>

#include "online/telnet_proxy.h"

namespace nvq {
namespace {

TEST(ListenAddress, TakesAHostAndAPort) {
  struct Case {
    const char* text;
    const char* host;  // nullptr: refused
    int port;
  };
  // Brackets let a host contain colons: "[::1]:2300" gives "::1" and 2300, while bare "::1:2300"
  // is refused. Port 0 passes; 65536 is one above the 16-bit range.
  const Case cases[] = {
      {"127.0.0.1:2300", "127.0.0.1", 2300},
      {"[::1]:2300", "::1", 2300},
      {"0.0.0.0:0", "0.0.0.0", 0},
      {"127.0.0.1", nullptr, 0},
      {":2300", nullptr, 0},
      {"127.0.0.1:", nullptr, 0},
      {"127.0.0.1:65536", nullptr, 0},
      {"127.0.0.1:23x", nullptr, 0},
      {"::1:2300", nullptr, 0},
      {"[::1]2300", nullptr, 0},
  };
  for (const Case& c : cases) {
    const std::optional<ListenAddress> address = ParseListenAddress(c.text);
    if (c.host == nullptr) {
      EXPECT_FALSE(address.has_value()) << c.text;
      continue;
    }
    ASSERT_TRUE(address.has_value()) << c.text;
    EXPECT_EQ(address->host, c.host) << c.text;
    EXPECT_EQ(address->port, c.port) << c.text;
  }
}

}  // namespace
}  // namespace nvq
