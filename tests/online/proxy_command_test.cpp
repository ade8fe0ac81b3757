#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/commands.h"
#include "online/telnet_line.h"
#include "platform/line_system.h"
#include "platform/listen_system.h"
#include "sim_host.h"
#include "support/app_fixture.h"

namespace nvq {
namespace {

// With [proxy] listen, nvq listens from the start and says so on the status line; a client that
// connects is relayed to the line of the Modem options, and Online > Disconnect ends it.
TEST(ProxyCommand, TheStatusLineFollowsTheClientAndDisconnectEndsIt) {
  HostOptions options;
  options.login = true;
  test::SimHost host(GenerateWorld(3, 1000), options, ServerOptions{});
  test::AppFixture f;
  ProgramConfig config;
  config.lines.com[0] = host.Address();
  config.proxy.listen = "127.0.0.1:0";
  f.app = std::make_unique<TUniverseApp>(
      f.term, AppServices{f.store, f.fs, f.clock, f.memory, RealProcessRunner(), f.random,
                          f.dir.path(), config, "ANSI_X3.4-1968"});
  std::unique_ptr<TelnetLine> client;
  std::string seen;
  f.term.Idle(2);
  f.term.Then([&] {
    ASSERT_NE(f.app->Proxy(), nullptr);
    const std::string port = std::to_string(f.app->Proxy()->Port());
    EXPECT_TRUE(f.term.Contains("Proxy: waiting on 127.0.0.1:" + port)) << f.Screen();
    client = std::make_unique<TelnetLine>(RealLineSystem(), "client", "127.0.0.1",
                                          f.app->Proxy()->Port());
    client->Pump(seen, 0);
    // Bounded: the connection waits at the listener before the idles that take it.
    RealListenSystem().WaitAny(f.app->Proxy()->Watched(), std::chrono::seconds(5));
  });
  f.term.Idle(20);
  f.term.Then([&] {
    client->Pump(seen, 1 << 16);
    EXPECT_TRUE(f.term.Contains("Proxy: client connected to " + host.Address().substr(9)))
        << f.Screen();
  });
  // The player logs in and looks around, typing ahead; the sector display makes a change.
  f.term.Then([&] {
    EXPECT_FALSE(f.term.Contains("untitled*")) << f.Screen();
    client->Send("Pilot\r\nsecret\r\nd");
    client->Pump(seen, 0);
  });
  for (int i = 0; i < 40; ++i) {
    f.term.Then([&] {
      client->Pump(seen, 1 << 16);
      if (seen.find("Warps to Sector(s)") != std::string::npos) return;
      std::vector<WatchedDescriptor> watched = f.app->Proxy()->Watched();
      watched.push_back({client->Descriptor(), client->WantsWrite()});
      RealListenSystem().WaitAny(watched, std::chrono::milliseconds(100));
    });
    f.term.Idle(2);
  }
  f.term.Then([&] { EXPECT_NE(seen.find("Warps to Sector(s)"), std::string::npos) << seen; });
  f.term.Keys({"Alt+O"}).Type("d");  // "~D~isconnect"
  f.term.Idle(2);
  f.term.Then([&] {
    EXPECT_TRUE(f.term.Contains("Proxy: waiting on 127.0.0.1:")) << f.Screen();
    EXPECT_FALSE(f.app->Proxy()->ClientConnected());
    EXPECT_TRUE(f.term.Contains("untitled*")) << "the capture changed the universe" << f.Screen();
  });
  f.Run();
}

// An address the proxy cannot listen on is said on the status line.
TEST(ProxyCommand, AnAddressThatCannotBeUsedIsShown) {
  test::AppFixture f;
  ProgramConfig config;
  config.proxy.listen = "localhost:2300";
  f.app = std::make_unique<TUniverseApp>(
      f.term, AppServices{f.store, f.fs, f.clock, f.memory, RealProcessRunner(), f.random,
                          f.dir.path(), config, "ANSI_X3.4-1968"});
  f.term.Idle(2);
  f.term.Then([&] {
    EXPECT_EQ(f.app->Proxy(), nullptr);
    EXPECT_TRUE(f.term.Contains("Proxy: cannot listen on localhost:2300: not a numeric address"))
        << f.Screen();
  });
  f.Run();
}

}  // namespace
}  // namespace nvq
