#pragma once

#include <chrono>
#include <cstddef>
#include <functional>

namespace nvq {

class Clock;
class GameLine;

// How long a line is read before it is closed, so that the log holds every byte the host sent up
// to the close (the prompt that followed the job's last keys): while the bytes keep coming with
// pauses shorter than kQuiet, for kLongest and kBytes at most, whatever the host does.
struct LineDrain {
  static constexpr std::chrono::milliseconds kQuiet{100};
  static constexpr std::chrono::milliseconds kLongest{300};
  static constexpr std::size_t kBytes = 1 << 20;
  // The most one read takes.
  static constexpr std::size_t kReadBytes = 16 * 1024;

  // Returns when fd is readable (or fails, or hangs up) or after the time-out.
  using Wait = std::function<void(int fd, std::chrono::milliseconds timeout)>;
  // Reads what is there now, without waiting, and hands it on; the bytes read.
  using Read = std::function<std::size_t()>;

  // Reads until the host pauses, or a bound is reached, or the line ends. The line stays open:
  // the caller closes it.
  static void Run(const GameLine& line, const Read& read, const Wait& wait, Clock& clock);
};

}  // namespace nvq
