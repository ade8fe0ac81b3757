#pragma once

#include <memory>
#include <string>
#include <string_view>

namespace nvq {

// A file the program writes as it goes (the online session log, the list of confirmed dead
// ends). Writes are buffered; the file is flushed and closed when the object is destroyed.
class OutputFile {
 public:
  virtual ~OutputFile() = default;
  // Appends bytes; false on a write error, with the reason in error.
  virtual bool Write(std::string_view bytes, std::string& error) = 0;
  // Hands everything written so far to the system; false on a write error.
  virtual bool Flush(std::string& error) = 0;
  // Flush, and when it returns, the system has every byte (a file that writes from a thread of
  // its own waits for the thread, within a bound).
  virtual bool FlushWhole(std::string& error) { return Flush(error); }
};

// Opens output files. Separate from FileSystem, whose writes replace whole files at once. None
// of them follows a symbolic link in place of the file: such a path is refused.
class OutputFiles {
 public:
  virtual ~OutputFiles() = default;
  // Creates path as a new, empty file. Never touches an existing file: when path exists the
  // result is null with exists set.
  virtual std::unique_ptr<OutputFile> CreateNew(const std::string& path, bool& exists,
                                                std::string& error) = 0;
  // Creates path as an empty file, replacing an old file of that name (the CIM spool).
  virtual std::unique_ptr<OutputFile> CreateReplacing(const std::string& path, std::string& error) {
    (void)path;
    error = "Replacing files is not supported here";
    return nullptr;
  }
  // Opens path for appending, creating it when it does not exist.
  virtual std::unique_ptr<OutputFile> OpenForAppending(const std::string& path,
                                                       std::string& error) = 0;
};

// The files of this machine. Stateless, shared by the whole program.
OutputFiles& RealOutputFiles();

}  // namespace nvq
