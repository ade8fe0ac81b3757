/*
 * Checks that WriteFileSafely replaces a file's contents while keeping its permissions and the
 * links that lead to it, and leaves no temporary files of its own. Every test runs twice, with
 * GetParam choosing through Write whether the new file is unnamed or has a temporary name until it
 * is complete. The tests work on real files in a temporary directory and compare its full list of
 * names, so a leftover or misplaced file shows up as an extra name.
 */
#include "platform/safe_file_writer.h"

#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <set>

#include "platform/file_system.h"
#include "support/failing_save_calls.h"
#include "support/temp_dir.h"

namespace nvq {
namespace {

using test::FailingSaveCalls;
using test::ReadFileBytes;
using test::TempDir;
using test::WriteFileBytes;

// Lists the top level only: a subdirectory counts as one name and its contents are not seen. A set
// is used because directory order is not fixed.
std::set<std::string> Names(const TempDir& dir) {
  std::set<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(dir.path())) {
    names.insert(entry.path().filename().string());
  }
  return names;
}

// Follows symbolic links and drops the file type bits. For a missing file it reports a failure and
// returns 0.
mode_t Mode(const std::string& path) {
  struct stat info {};
  EXPECT_EQ(::stat(path.c_str(), &info), 0);
  return info.st_mode & 07777;
}

// Both ways of making the new file: unnamed until complete, and under a temporary name.
class SafeFileWriter : public ::testing::TestWithParam<bool> {
 protected:
  bool Write(const std::string& path, std::string_view bytes, std::string& error) {
    calls_.unnamedFiles = GetParam();
    return WriteFileSafely(calls_, path, bytes, error);
  }
  // Used here to choose the way of writing and to ask about processes; no test in this suite asks
  // it for a fault.
  FailingSaveCalls calls_;
};

TEST_P(SafeFileWriter, KeepsThePermissionsOfTheOldFileAndGivesANewOneTheUmasks) {
  TempDir dir;
  const std::string path = dir.File("u.dtb");
  WriteFileBytes(path, "old");
  ASSERT_EQ(::chmod(path.c_str(), 0640), 0);
  std::string error;
  ASSERT_TRUE(Write(path, "new", error)) << error;
  EXPECT_EQ(ReadFileBytes(path), "new");
  EXPECT_EQ(Mode(path), 0640u);

  // With this umask a new file asked for as 0666 becomes 0640: the group loses write and others
  // lose everything.
  const mode_t old = ::umask(027);
  // The result is kept rather than asserted at once, because a failed ASSERT leaves the test and
  // the umask, which holds for the whole process, would stay changed.
  const bool created = Write(dir.File("fresh.dtb"), "x", error);
  ::umask(old);
  ASSERT_TRUE(created) << error;
  EXPECT_EQ(Mode(dir.File("fresh.dtb")), 0640u);
  EXPECT_EQ(Names(dir), (std::set<std::string>{"u.dtb", "fresh.dtb"}));
}

TEST_P(SafeFileWriter, SavesThroughSymbolicLinksIntoTheirTarget) {
  TempDir dir;
  std::filesystem::create_directory(dir.File("data"));
  WriteFileBytes(dir.File("data/real.dtb"), "old");
  ASSERT_EQ(::chmod(dir.File("data/real.dtb").c_str(), 0600), 0);
  // Read from the wrong directory, this link would lead to a real.dtb beside link.dtb, and the
  // list of names below would show it.
  ASSERT_EQ(::symlink("real.dtb", dir.File("data/hop.dtb").c_str()), 0);  // relative to its dir
  ASSERT_EQ(::symlink("data/hop.dtb", dir.File("link.dtb").c_str()), 0);
  // The target does not exist yet. The save must create it there and not put a file in place of
  // the link.
  ASSERT_EQ(::symlink(dir.File("data/later.dtb").c_str(), dir.File("dangling.dtb").c_str()), 0);

  std::string error;
  ASSERT_TRUE(Write(dir.File("link.dtb"), "new", error)) << error;
  EXPECT_TRUE(std::filesystem::is_symlink(dir.File("link.dtb")));
  EXPECT_TRUE(std::filesystem::is_symlink(dir.File("data/hop.dtb")));
  EXPECT_EQ(ReadFileBytes(dir.File("data/real.dtb")), "new");
  EXPECT_EQ(Mode(dir.File("data/real.dtb")), 0600u);

  ASSERT_TRUE(Write(dir.File("dangling.dtb"), "made", error)) << error;
  EXPECT_TRUE(std::filesystem::is_symlink(dir.File("dangling.dtb")));
  EXPECT_EQ(ReadFileBytes(dir.File("data/later.dtb")), "made");
  EXPECT_EQ(Names(dir), (std::set<std::string>{"data", "link.dtb", "dangling.dtb"}));

  // A link to itself has no end, so following it must stop with an error.
  ASSERT_EQ(::symlink("loop.dtb", dir.File("loop.dtb").c_str()), 0);
  EXPECT_FALSE(Write(dir.File("loop.dtb"), "x", error));
  EXPECT_EQ(error, std::strerror(ELOOP));
}

TEST_P(SafeFileWriter, RefusesToReplaceWhatIsNotARegularFile) {
  TempDir dir;
  std::filesystem::create_directory(dir.File("sub"));
  std::string error;
  EXPECT_FALSE(Write(dir.File("sub"), "x", error));
  EXPECT_EQ(error, "not a regular file");
  EXPECT_TRUE(std::filesystem::is_directory(dir.File("sub")));
}

TEST_P(SafeFileWriter, RemovesTheTemporaryFilesOfKilledSavesOnly) {
  TempDir dir;
  const std::string path = dir.File("u.dtb");
  WriteFileBytes(path, "old");
  // A save killed part-way by a program that has ended, one of a program still running (this
  // one's parent stands in for it), one of this program, and files that only look alike.
  pid_t gone = 0;
  // Looks for a process number not in use, from high numbers down, since the stale name must
  // belong to no running program. It gives up at 1000, and the check below then stops the test.
  for (pid_t pid = 4000000; pid > 1000 && gone == 0; pid -= 997) {
    if (!calls_.ProcessExists(pid)) gone = pid;
  }
  ASSERT_NE(gone, 0);
  // A temporary name is the file's name, ".tmp", the process number, a dash and another number.
  // The save reads the process number back to decide whether the file can go.
  const std::string stale = "u.dtb.tmp" + std::to_string(gone) + "-12345";
  const std::string running = "u.dtb.tmp" + std::to_string(::getppid()) + "-1";
  const std::string ours = "u.dtb.tmp" + std::to_string(::getpid()) + "-7";
  for (const std::string& name :
       {stale, running, ours, std::string("u.dtb.tmpnotes"), std::string("v.dtb.tmp1-1")}) {
    WriteFileBytes(dir.File(name), std::string(1000, 'x'));
  }
  std::string error;
  ASSERT_TRUE(Write(path, "new", error)) << error;
  // The stale file and this process's own are gone. The parent's stays because that program may
  // still be writing it, "tmpnotes" holds no process number, and the last belongs to v.dtb, not to
  // the file being saved.
  EXPECT_EQ(Names(dir),
            (std::set<std::string>{"u.dtb", running, "u.dtb.tmpnotes", "v.dtb.tmp1-1"}));
}

TEST_P(SafeFileWriter, ARealFileSystemWritesThisWay) {
  TempDir dir;
  const std::string path = dir.File("u.dtb");
  WriteFileBytes(path, "old");
  // A usual umask such as 022 would give 0644, so 0604 after the save can only come from the old
  // file.
  ASSERT_EQ(::chmod(path.c_str(), 0604), 0);
  std::string error;
  // Goes through the file system that the program itself uses, not calls_. The contents are
  // compared in full, so a save that stopped part-way would show.
  ASSERT_TRUE(RealFileSystem().WriteWholeAtomic(path, std::string(200000, 'n'), error)) << error;
  EXPECT_EQ(ReadFileBytes(path), std::string(200000, 'n'));
  EXPECT_EQ(Mode(path), 0604u);
  EXPECT_EQ(Names(dir), std::set<std::string>{"u.dtb"});
}

// The names end up in the test names, so a failure tells which way of writing broke.
INSTANTIATE_TEST_SUITE_P(NewFile, SafeFileWriter, ::testing::Values(true, false),
                         [](const auto& p) { return p.param ? "Unnamed" : "Named"; });

}  // namespace
}  // namespace nvq
