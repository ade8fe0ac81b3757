#pragma once

#include <string>
#include <vector>

namespace nvq {

// One message dialog of two text lines; the second may be empty. The full-screen program shows
// each in a message dialog, the command line prints its lines.
struct CaptureMessage {
  std::string line1;
  std::string line2;

  bool operator==(const CaptureMessage&) const = default;
};

// Shown when reading a file failed part-way; what was evaluated before stays stored.
CaptureMessage ReadErrorMessage();

}  // namespace nvq
