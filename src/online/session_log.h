#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/file_system.h"
#include "platform/output_file.h"

namespace nvq {

// The log of one online session: every received data byte in order, in the first free file
// NVQL0000.LOG .. NVQL9999.LOG of the program's directory. An existing file is never touched.
// When the log cannot be created or a write fails the session goes on without it; the reason
// is then handed out once by TakeFailure.
class SessionLog {
 public:
  static constexpr int kNames = 10000;

  // The name of log number n: "NVQL" + n in four digits + ".LOG".
  static std::string FileName(int n);

  // kAtOnce creates the file now; kOnFirstByte only when there is something to write, so that a
  // session that received nothing leaves no empty log behind.
  enum class Creation { kAtOnce, kOnFirstByte };

  SessionLog(FileSystem& files, OutputFiles& output, const std::string& directory,
             Creation creation = Creation::kAtOnce);

  // The path written to; empty when there is no log (or none yet).
  const std::string& Path() const { return path_; }
  bool IsOpen() const { return file_ != nullptr; }

  void Write(std::string_view bytes);
  void Flush();
  // Flush, returning once the system has every byte written so far.
  void FlushWhole();

  // Why the log stopped or never started, the first time it is asked after that happened.
  std::optional<std::string> TakeFailure();

 private:
  void Create();
  void Fail(const std::string& reason);

  FileSystem& files_;
  OutputFiles& output_;
  std::string directory_;
  bool pending_ = false;  // to be created at the first byte
  std::unique_ptr<OutputFile> file_;
  std::string path_;
  std::optional<std::string> failure_;
};

}  // namespace nvq
