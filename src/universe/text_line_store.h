#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace nvq {

// Text lines numbered from 1, at most kLineLength characters each. A line never stored reads
// as empty.
class TextLineStore {
 public:
  static constexpr std::size_t kLineLength = 60;

  // Line k; empty when k was never stored or is below 1.
  std::string Read(long k) const;
  // Stores text (cut to kLineLength characters) as line k; nothing for k below 1.
  void Write(long k, std::string_view text);

 private:
  std::vector<std::string> lines_;
};

}  // namespace nvq
