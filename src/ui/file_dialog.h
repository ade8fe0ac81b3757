#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/file_system.h"
#include "ui/dialog.h"

namespace nvq::ui {

class InputLine;
class ListBox;
class StaticText;

// Chooses a file. The name line holds a wildcard ("*.dtb") or a name; the list shows the
// sub-directories ("../" first) and the files of the current directory that match the wildcard.
// Enter on a directory goes into it; Enter on a file, or OK with a name, chooses it. OK with a
// wildcard or a directory name lists that instead. The result is a full path.
class FileDialog : public Dialog {
 public:
  static constexpr int kMaxNameLength = 255;

  FileDialog(FileSystem& fs, std::string title, std::string inputLabel, std::uint16_t historyId);

  // Takes directory and wildcard from a path like "/home/u/nvq/*.dtb" (a relative one counts
  // from the current directory) and lists the directory.
  void SetWildcard(std::string_view wildcard);
  // After the dialog ended with cmOK: the full path of the file chosen.
  const std::string& FileName() const { return fileName_; }
  const std::string& Directory() const { return directory_; }
  const std::string& Pattern() const { return pattern_; }
  InputLine& NameLine() const { return *nameLine_; }
  ListBox& FileList() const { return *fileList_; }

  bool Valid(Command command) override;

 private:
  struct Entry {
    std::string name;
    bool isDirectory;
  };
  void ReadDirectory();
  void ChangeTo(const std::string& directory, std::string pattern);
  void EntryChanged(int index);
  void EntryChosen(int index);
  std::string Resolve(std::string_view name) const;
  bool AcceptName();

  FileSystem& fs_;
  InputLine* nameLine_;
  ListBox* fileList_;
  StaticText* info_;
  std::string directory_;  // with a trailing slash
  std::string pattern_ = "*";
  std::string fileName_;
  std::vector<Entry> entries_;
};

// Whether name matches pattern, where '*' stands for any run of characters and '?' for one;
// letters compare without regard to case. Patterns joined by ';' match what any of them matches.
bool MatchesWildcard(std::string_view name, std::string_view pattern);
// An absolute path with "." and ".." resolved and repeated slashes folded.
std::string NormalizePath(std::string_view path);

}  // namespace nvq::ui
