#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace nvq::ui {

// The texts entered earlier, one list per history number, kept for the whole run and shared by
// every dialog that uses the same number. The application owns the one set of lists.
class HistoryLists {
 public:
  static constexpr std::size_t kMaxEntries = 20;

  // Puts text at the front of list id; an equal entry further down is dropped, blank texts are
  // not kept, and the oldest entry goes when the list is full.
  void Add(std::uint16_t id, std::string_view text);
  // Newest first.
  const std::vector<std::string>& Entries(std::uint16_t id) const;

 private:
  std::map<std::uint16_t, std::vector<std::string>> lists_;
};

}  // namespace nvq::ui
