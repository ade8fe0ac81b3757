/*
 * Tries three ways of opening an output file on a path that is a symbolic link, then checks what
 * replacing and appending leave in plain files. The link tests run the same steps over the table
 * from Openers, with a fresh temporary directory for each entry. A refusal is a null file, and the
 * link's target is then checked too.
 */
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "platform/output_file.h"
#include "support/temp_dir.h"

namespace nvq {
namespace {

using test::ReadFileBytes;
using test::TempDir;
using test::WriteFileBytes;

using Opener = std::function<std::unique_ptr<OutputFile>(const std::string&, std::string&)>;

struct OpenCase {
  const char* name;
  Opener open;
};

std::vector<OpenCase> Openers() {
  OutputFiles& files = RealOutputFiles();
  return {
      {"replacing (the spool)",
       [&files](const std::string& path, std::string& error) {
         return files.CreateReplacing(path, error);
       }},
      {"appending (deadends.txt)",
       [&files](const std::string& path, std::string& error) {
         return files.OpenForAppending(path, error);
       }},
      {"new (the session log)",
       [&files](const std::string& path, std::string& error) {
         // The flag is dropped, as Opener has room only for the path and the error.
         bool exists = false;
         return files.CreateNew(path, exists, error);
       }},
  };
}

TEST(OutputFiles, RefuseAPlantedLinkToAnExistingFile) {
  for (const OpenCase& c : Openers()) {
    TempDir dir;
    WriteFileBytes(dir.File("victim"), "keep me");
    ASSERT_EQ(::symlink(dir.File("victim").c_str(), dir.File("out").c_str()), 0);
    std::string error;
    EXPECT_EQ(c.open(dir.File("out"), error), nullptr) << c.name;
    EXPECT_FALSE(error.empty()) << c.name;
    // A null result alone would not show that the target was not truncated before the refusal.
    EXPECT_EQ(ReadFileBytes(dir.File("victim")), "keep me") << c.name;
  }
}

TEST(OutputFiles, RefuseADanglingLinkAndCreateNothingWhereItPoints) {
  for (const OpenCase& c : Openers()) {
    TempDir dir;
    ASSERT_EQ(::symlink(dir.File("elsewhere").c_str(), dir.File("out").c_str()), 0);
    std::string error;
    EXPECT_EQ(c.open(dir.File("out"), error), nullptr) << c.name;
    EXPECT_FALSE(std::filesystem::exists(dir.File("elsewhere"))) << c.name;
  }
}

TEST(OutputFiles, ReplaceAndAppendPlainFiles) {
  TempDir dir;
  std::string error;
  // Longer than the new text on purpose: overwriting without truncating would leave "new report".
  WriteFileBytes(dir.File("spool"), "old report");
  {
    auto spool = RealOutputFiles().CreateReplacing(dir.File("spool"), error);
    ASSERT_NE(spool, nullptr) << error;
    ASSERT_TRUE(spool->Write("new", error));
  }
  EXPECT_EQ(ReadFileBytes(dir.File("spool")), "new");
  // The first pass starts without a file, the second finds "12\n"; truncating there would leave
  // only "34\n".
  for (const char* line : {"12\n", "34\n"}) {
    auto list = RealOutputFiles().OpenForAppending(dir.File("deadends.txt"), error);
    ASSERT_NE(list, nullptr) << error;
    ASSERT_TRUE(list->Write(line, error));
  }
  EXPECT_EQ(ReadFileBytes(dir.File("deadends.txt")), "12\n34\n");
}

}  // namespace
}  // namespace nvq
