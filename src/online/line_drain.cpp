#include "online/line_drain.h"

#include <algorithm>

#include "online/game_line.h"
#include "platform/clock.h"

namespace nvq {

void LineDrain::Run(const GameLine& line, const Read& read, const Wait& wait, Clock& clock) {
  const auto until = clock.Now() + kLongest;
  std::size_t total = read();
  for (;;) {
    const auto now = clock.Now();
    const int fd = line.Descriptor();
    if (fd < 0 || line.State() != LineState::kOpen || now >= until || total >= kBytes) return;
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - now);
    wait(fd, std::min(kQuiet, left));
    const std::size_t n = read();
    // Nothing within the pause: the host has said what it had to say.
    if (n == 0) return;
    total += n;
  }
}

}  // namespace nvq
