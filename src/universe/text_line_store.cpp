/*
 * Holds line k at index k - 1 of a vector that grows to the highest number written, so lines
 * skipped on the way are empty strings.
 */
#include "universe/text_line_store.h"

namespace nvq {

std::string TextLineStore::Read(long k) const {
  if (k < 1 || static_cast<std::size_t>(k) > lines_.size()) return {};
  return lines_[static_cast<std::size_t>(k - 1)];
}

void TextLineStore::Write(long k, std::string_view text) {
  if (k < 1) return;
  if (static_cast<std::size_t>(k) > lines_.size()) lines_.resize(static_cast<std::size_t>(k));
  lines_[static_cast<std::size_t>(k - 1)] = std::string(text.substr(0, kLineLength));
}

}  // namespace nvq
