/*
 * Keeps a list of texts for each number, newest first and without duplicates.
 */
#include "ui/history_lists.h"

#include <algorithm>

namespace nvq::ui {

void HistoryLists::Add(std::uint16_t id, std::string_view text) {
  if (text.find_first_not_of(' ') == std::string_view::npos) return;
  std::vector<std::string>& list = lists_[id];
  // Erasing the equal entry first makes a repeated text move to the front.
  list.erase(std::remove(list.begin(), list.end(), text), list.end());
  list.insert(list.begin(), std::string(text));
  if (list.size() > kMaxEntries) list.resize(kMaxEntries);
}

const std::vector<std::string>& HistoryLists::Entries(std::uint16_t id) const {
  // An unknown number yields this shared empty list, so a reference can be returned without
  // creating an entry.
  static const std::vector<std::string> kNone;
  auto it = lists_.find(id);
  return it == lists_.end() ? kNone : it->second;
}

}  // namespace nvq::ui
