/*
 * Browses directories until the name line holds a file name that can be accepted. Changes of
 * directory or pattern go through ChangeTo, which refills the name line and has ReadDirectory
 * rebuild entries_ and the visible list together. Choosing a file in the list only posts cmOK;
 * Valid then asks AcceptName, which either lists something else and keeps the dialog open or
 * stores the full path. The constructor lists nothing, so SetWildcard comes first.
 */
#include "ui/file_dialog.h"

#include <algorithm>

#include "ui/application.h"
#include "ui/button.h"
#include "ui/history_button.h"
#include "ui/input_line.h"
#include "ui/label.h"
#include "ui/list_box.h"
#include "ui/message_box.h"
#include "ui/scroll_bar.h"
#include "ui/static_text.h"

namespace nvq::ui {
namespace {
constexpr int kWidth = 52;
constexpr int kHeight = 19;

// Folds A to Z only; bytes above 0x7F compare as they are.
char Lower(char c) {
  return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c;
}

bool LessIgnoringCase(const std::string& a, const std::string& b) {
  return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(),
                                      [](char x, char y) { return Lower(x) < Lower(y); });
}

bool HasWildcard(std::string_view text) {
  return text.find_first_of("*?") != std::string_view::npos;
}

std::string Trimmed(std::string_view text) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  return std::string(text);
}

std::string WithSlash(std::string dir) {
  if (dir.empty() || dir.back() != '/') dir += '/';
  return dir;
}
}  // namespace

bool MatchesWildcard(std::string_view name, std::string_view pattern) {
  // Splits at the first semicolon and recurses, so the rest may hold further alternatives.
  if (const std::size_t semicolon = pattern.find(';'); semicolon != std::string_view::npos) {
    return MatchesWildcard(name, pattern.substr(0, semicolon)) ||
           MatchesWildcard(name, pattern.substr(semicolon + 1));
  }
  std::size_t n = 0, p = 0, starP = std::string_view::npos, starN = 0;
  while (n < name.size()) {
    if (p < pattern.size() && (pattern[p] == '?' || Lower(pattern[p]) == Lower(name[n]))) {
      ++n;
      ++p;
    } else if (p < pattern.size() && pattern[p] == '*') {
      starP = p++;
      starN = n;
    } else if (starP != std::string_view::npos) {
      // Mismatch after a star: let that star swallow one more character and retry. For "ab.dtb"
      // against "*.dtb" the star takes "a", then "ab", before ".dtb" fits. Only the latest star is
      // ever retried.
      p = starP + 1;
      n = ++starN;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == '*') ++p;
  return p == pattern.size();
}

// Works on the text alone, without asking the file system. "/a/./b//../c/" gives "/a/c/": a
// trailing slash survives, a ".." at the root is dropped, and an empty path gives "/". The result
// starts with a slash, which the callers' rfind('/') relies on.
std::string NormalizePath(std::string_view path) {
  std::vector<std::string> parts;
  std::size_t start = 0;
  while (start <= path.size()) {
    std::size_t end = path.find('/', start);
    if (end == std::string_view::npos) end = path.size();
    const std::string_view part = path.substr(start, end - start);
    if (part == "..") {
      if (!parts.empty()) parts.pop_back();
    } else if (!part.empty() && part != ".") {
      parts.emplace_back(part);
    }
    start = end + 1;
  }
  std::string result;
  for (const std::string& part : parts) result += "/" + part;
  if (result.empty() || (!path.empty() && path.back() == '/')) result += '/';
  return result;
}

FileDialog::FileDialog(FileSystem& fs, std::string title, std::string inputLabel,
                       std::uint16_t historyId)
    : Dialog(Rect{14, 2, 14 + kWidth, 2 + kHeight}, std::move(title)), fs_(fs) {
  // The name line comes before its label and history button, and the scroll bar before the list,
  // because the later ones take the earlier pointers.
  nameLine_ = Insert(std::make_unique<InputLine>(Rect{3, 3, 44, 4}, kMaxNameLength));
  Insert(std::make_unique<Label>(Rect{2, 2, 12, 3}, std::move(inputLabel), nameLine_));
  Insert(std::make_unique<HistoryButton>(Rect{44, 3, 47, 4}, nameLine_, historyId));
  ScrollBar* bar = Insert(std::make_unique<ScrollBar>(Rect{34, 6, 35, 16}));
  fileList_ = Insert(std::make_unique<ListBox>(Rect{3, 6, 34, 16}, bar));
  Insert(std::make_unique<Label>(Rect{2, 5, 12, 6}, "~F~iles", fileList_));
  Insert(std::make_unique<Button>(Rect{37, 6, 49, 8}, "~O~K", cmOK, Button::kDefault));
  Insert(std::make_unique<Button>(Rect{37, 9, 49, 11}, "Cancel", cmCancel));
  info_ = Insert(std::make_unique<StaticText>(Rect{3, 17, 49, 18}, ""));
  fileList_->onCurrentChanged = [this](int index) { EntryChanged(index); };
  fileList_->onChoose = [this](int index) { EntryChosen(index); };
  // Inserting a selectable child makes it current, so the name line has to be selected after the
  // last Insert.
  nameLine_->Select();
}

std::string FileDialog::Resolve(std::string_view name) const {
  if (!name.empty() && name.front() == '/') return NormalizePath(name);
  // directory_ is empty until the first ChangeTo; up to then relative names count from the file
  // system's current directory.
  const std::string base = directory_.empty() ? fs_.CurrentDirectory() : directory_;
  return NormalizePath(WithSlash(base) + std::string(name));
}

void FileDialog::SetWildcard(std::string_view wildcard) {
  const std::string path = Resolve(Trimmed(wildcard));
  const std::size_t slash = path.rfind('/');
  // Whatever follows the last slash is the pattern: "/home/u/nvq/" gives "*", but "/home/u/nvq"
  // gives the pattern "nvq" in "/home/u/".
  std::string pattern = path.substr(slash + 1);
  ChangeTo(path.substr(0, slash + 1), pattern.empty() ? "*" : pattern);
}

// Callers pass directory_ and pattern_ themselves; the copies made by WithSlash and the by-value
// pattern keep that harmless.
void FileDialog::ChangeTo(const std::string& directory, std::string pattern) {
  directory_ = WithSlash(directory);
  pattern_ = std::move(pattern);
  nameLine_->SetText(pattern_);
  ReadDirectory();
}

// Keeps entries_ and the list rows in the same order, since EntryChanged and EntryChosen use the
// row index to look up entries_.
void FileDialog::ReadDirectory() {
  entries_.clear();
  std::vector<std::string> dirs, files;
  for (const DirectoryEntry& e : fs_.ListDirectory(directory_)) {
    // Skips hidden names along with "." and ".."; the parent entry is added below, except at the
    // root.
    if (e.name.empty() || e.name[0] == '.') continue;
    if (e.isDirectory) {
      dirs.push_back(e.name);
    } else if (MatchesWildcard(e.name, pattern_)) {
      files.push_back(e.name);
    }
  }
  std::sort(dirs.begin(), dirs.end(), LessIgnoringCase);
  std::sort(files.begin(), files.end(), LessIgnoringCase);
  if (directory_ != "/") entries_.push_back({"..", true});
  for (std::string& d : dirs) entries_.push_back({std::move(d), true});
  for (std::string& f : files) entries_.push_back({std::move(f), false});
  std::vector<std::string> shown;
  shown.reserve(entries_.size());
  for (const Entry& e : entries_) shown.push_back(e.isDirectory ? e.name + "/" : e.name);
  fileList_->SetItems(std::move(shown));
  std::string where = directory_ + pattern_;
  const int room = info_->Width();
  // Keeps the tail, which holds the pattern: with room for 46, a text of 50 characters becomes
  // "..." and its last 43.
  if (static_cast<int>(where.size()) > room && room > 3) {
    where = "..." + where.substr(where.size() - static_cast<std::size_t>(room - 3));
  }
  info_->SetText(where);
}

void FileDialog::EntryChanged(int index) {
  // Without the focus on the list, the name line keeps its text.
  if (!fileList_->IsFocused() || index < 0 || index >= static_cast<int>(entries_.size())) return;
  const Entry& e = entries_[static_cast<std::size_t>(index)];
  nameLine_->SetText(e.isDirectory ? e.name + "/" + pattern_ : e.name);
}

void FileDialog::EntryChosen(int index) {
  if (index < 0 || index >= static_cast<int>(entries_.size())) return;
  const Entry& e = entries_[static_cast<std::size_t>(index)];
  if (e.isDirectory) {
    // ChangeTo clears entries_, so e must not be used after this call. From "/home/u/", ".."
    // resolves to "/home".
    ChangeTo(Resolve(e.name), pattern_);
    fileList_->Select();
    return;
  }
  nameLine_->SetText(e.name);
  PostCommand(cmOK);
}

// Returns true only for a name whose directory exists; the file itself need not exist. An empty
// line, a wildcard or a directory returns false, which keeps the dialog open.
bool FileDialog::AcceptName() {
  const std::string text = Trimmed(nameLine_->Text());
  if (text.empty()) {
    ChangeTo(directory_, pattern_);
    return false;
  }
  const std::string path = Resolve(text);
  const std::size_t slash = path.rfind('/');
  const std::string dir = path.substr(0, slash + 1);
  if (HasWildcard(text)) {
    if (!fs_.IsDirectory(dir)) {
      // Without an application there is no message, but the name is still refused.
      if (Application* app = App())
        MessageBox(*app, "No such directory: " + dir, kMessageError | kButtonOK);
      return false;
    }
    ChangeTo(dir, path.substr(slash + 1));
    return false;
  }
  if (fs_.IsDirectory(path)) {
    ChangeTo(path, pattern_);
    return false;
  }
  if (!fs_.IsDirectory(dir)) {
    if (Application* app = App())
      MessageBox(*app, "No such directory: " + dir, kMessageError | kButtonOK);
    nameLine_->Select();
    return false;
  }
  fileName_ = path;
  nameLine_->SetText(path);
  return true;
}

bool FileDialog::Valid(Command command) {
  // Other commands skip the name check, so Cancel works whatever the name line holds.
  if (command != cmOK) return Dialog::Valid(command);
  return AcceptName();
}

}  // namespace nvq::ui
