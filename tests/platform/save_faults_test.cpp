#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <set>

#include "platform/file_system.h"
#include "settings/options.h"
#include "support/failing_save_calls.h"
#include "support/temp_dir.h"
#include "support/universe_fixture.h"
#include "universe/database_file.h"

namespace nvq {
namespace {

using Fault = test::FailingSaveCalls::Fault;
using test::ReadFileBytes;
using test::TempDir;

std::set<std::string> Names(const TempDir& dir) {
  std::set<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(dir.path())) {
    names.insert(entry.path().filename().string());
  }
  return names;
}

struct SaveOutcome {
  bool ok = false;
  std::string reason;
};

// One save of a file over a disk that fails as calls say.
using Save = std::function<SaveOutcome(FileSystem& fs, const std::string& path)>;
// Loads the file at path; false when it does not load.
using Load = std::function<bool(const std::string& path)>;

// A fault, the values of N to try (the Nth call fails; for a full disk, the bytes that still
// fit) and the reason that the failed save gives.
struct FaultCase {
  Fault fault;
  std::vector<int> ns;
  const char* reason;
};

// Saves over a file holding oldBytes with every fault at every N: afterwards the file is whole
// and loads, a failed save said why and left the old file, a save that went through left the new
// one, and no other file is left in the directory.
void SaveUnderEveryFault(bool unnamedFiles, const std::string& name, const std::string& oldBytes,
                         const std::string& newBytes, const Save& save, const Load& load) {
  const std::vector<FaultCase> cases = {
      {Fault::kWrite, {1, 2, 3, 4}, "Input/output error"},
      {Fault::kFsync, {1, 2, 3}, "Input/output error"},
      {Fault::kRename, {1, 2}, "Invalid cross-device link"},
      {Fault::kLink, {1, 2}, ""},
      {Fault::kDiskFull,
       {0, 1, 65535, 65536, 65537, static_cast<int>(newBytes.size()) - 1,
        static_cast<int>(newBytes.size())},
       "No space left on device"},
  };
  TempDir dir;
  const std::string path = dir.File(name);
  test::FailingSaveCalls calls;
  calls.unnamedFiles = unnamedFiles;
  const std::unique_ptr<FileSystem> fs = MakePosixFileSystem(calls);
  for (const FaultCase& c : cases) {
    for (int n : c.ns) {
      SCOPED_TRACE("fault " + std::to_string(static_cast<int>(c.fault)) + " at " +
                   std::to_string(n));
      test::WriteFileBytes(path, oldBytes);
      calls.Reset(c.fault, n);
      const SaveOutcome outcome = save(*fs, path);
      EXPECT_EQ(Names(dir), std::set<std::string>{name});
      EXPECT_TRUE(load(path));
      const std::string now = ReadFileBytes(path);
      if (outcome.ok) {
        EXPECT_EQ(now, newBytes);
        // Only a failed link, which another way of naming the file replaces, is no failure.
        EXPECT_TRUE(!calls.injected || c.fault == Fault::kLink);
        continue;
      }
      EXPECT_TRUE(calls.injected);
      EXPECT_NE(outcome.reason.find(c.reason), std::string::npos) << outcome.reason;
      if (outcome.reason.find("directory could not be synced") != std::string::npos) {
        // The last step, after the rename: the new file is there, and the user is told so.
        EXPECT_EQ(now, newBytes);
      } else {
        EXPECT_EQ(now, oldBytes);
      }
    }
  }
}

class SaveFaults : public ::testing::TestWithParam<bool> {};

TEST_P(SaveFaults, DatabaseIsTheOldOrTheNewFileAndAFailureSaysWhy) {
  test::Universe old(1000, 1000);
  old.Warps(1, {2, 3});
  const std::string oldBytes = EncodeDatabase(old.store());
  test::Universe u(5000, 2000);  // larger than one write
  u.Warps(7, {8, 9});
  u.Port(7, 3, 100, -200, 300, 50);
  u->AddSectorToArea(7, "Home");
  const std::string newBytes = EncodeDatabase(u.store());
  ASSERT_GT(newBytes.size(), 65537u);

  SaveUnderEveryFault(
      GetParam(), "u.dtb", oldBytes, newBytes,
      [&](FileSystem& fs, const std::string& path) {
        u->DatabaseFile = "remembered";
        const DatabaseResult result = SaveDatabase(fs, path, u.store());
        EXPECT_EQ(u->DatabaseFile, result.ok() ? path : "remembered");
        return SaveOutcome{result.ok(), result.reason};
      },
      [](const std::string& path) {
        test::Universe loaded;
        return LoadDatabase(RealFileSystem(), path, loaded.store()).ok();
      });
}

TEST_P(SaveFaults, OptionsFileIsTheOldOrTheNewFile) {
  Options oldOptions;
  oldOptions.LogDirectory.Set("/old/");
  ModemOptions modem;
  const std::string oldBytes =
      std::string(reinterpret_cast<const char*>(&oldOptions), sizeof oldOptions) +
      std::string(reinterpret_cast<const char*>(&modem), sizeof modem);
  Options newOptions;
  newOptions.LogDirectory.Set("/new/");
  newOptions.LeastAmount = 1234;
  std::string newBytes(reinterpret_cast<const char*>(&newOptions), sizeof newOptions);
  newBytes.append(reinterpret_cast<const char*>(&modem), sizeof modem);

  SaveUnderEveryFault(
      GetParam(), "nvqplans.cfg", oldBytes, newBytes,
      [&](FileSystem& fs, const std::string& path) {
        const OptionsFileResult result = SaveOptionsFile(fs, path, newOptions, modem);
        return SaveOutcome{result.ok(), result.reason};
      },
      [](const std::string& path) {
        Options loaded;
        ModemOptions loadedModem;
        return LoadOptionsFile(RealFileSystem(), path, loaded, loadedModem).ok();
      });
}

INSTANTIATE_TEST_SUITE_P(NewFile, SaveFaults, ::testing::Values(true, false),
                         [](const auto& p) { return p.param ? "Unnamed" : "Named"; });

}  // namespace
}  // namespace nvq
