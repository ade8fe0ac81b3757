#include <gtest/gtest.h>

#include <csignal>
#include <string>
#include <vector>

#include "online/cli_process.h"
#include "online/online_e2e_support.h"
#include "online/sim_host.h"
#include "platform/file_system.h"
#include "support/temp_dir.h"
#include "universe/database_file.h"

namespace nvq::test {
namespace {

constexpr int kSectors = 1000;

int CountWarps(Universe& u) {
  int warps = 0;
  for (int s = 1; s <= kSectors; ++s) warps += static_cast<int>(KnownWarps(u, s).size());
  return warps;
}

// Each of the three signals ends a linear job mid-way: what the courses so far taught is saved
// the safe way, and the exit code tells the signal.
TEST(OnlineSignals, EndTheJobWithWhatWasLearntSavedAndTheSignalsExitCode) {
  struct Case {
    int signal;
    int exitCode;
  };
  for (const Case c : {Case{SIGINT, 130}, Case{SIGTERM, 143}, Case{SIGHUP, 129}}) {
    SCOPED_TRACE(c.signal);
    TempDir dir;
    ServerOptions server;
    server.latencyMs = 5;  // slow enough that the job is still running when the signal comes
    SimHost host(StrideRing(kSectors, 17), HostOptions{}, server);
    const std::string db = dir.File("u.dtb");
    CliProcess online({NVQ_CLI_PATH, "online", db, "--line", host.Address(), "--job", "linear",
                       "--log-dir", dir.path(), "--sectors", "1000", "--ports", "1000"});
    // A few courses are learnt first.
    for (int i = 0; i < 5; ++i) ASSERT_TRUE(online.ReadUntil("Evaluating course information"));
    ::kill(online.Pid(), c.signal);
    const int status = online.End();
    host.Finish();
    ASSERT_TRUE(WIFEXITED(status)) << status;
    EXPECT_EQ(WEXITSTATUS(status), c.exitCode);
    Universe u(kSectors, 1000);
    ASSERT_TRUE(LoadDatabase(RealFileSystem(), db, u.store()).ok());
    EXPECT_GT(CountWarps(u), 0) << "the courses learnt before the signal are kept";
  }
}

}  // namespace
}  // namespace nvq::test
