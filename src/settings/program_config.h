#pragma once

#include <array>
#include <string>

#include "base/result.h"
#include "platform/file_system.h"

namespace nvq {

inline constexpr const char* kProgramConfigFileName = "nvq.toml";
// A few keys take a few hundred bytes; a larger file is refused unread.
inline constexpr std::size_t kMaxProgramConfigBytes = 64 * 1024;
inline constexpr int kMaxPipeline = 256;  // [online] pipeline

// Settings that the 95-byte options file has no room for, from nvq.toml in the program's
// directory. Every key has a default, so a missing file or key means the default.
struct ProgramConfig {
  struct Print {
    std::string command = "lp";  // split into words and run without a shell
  } print;
  struct Capture {
    bool stripAnsi = false;  // remove terminal colour and cursor sequences before evaluating
  } capture;
  struct Lines {
    // What "COM 1".."COM 4" of the Modem options stand for: a serial device,
    // "telnet://host:port" or "tcp://host:port".
    std::array<std::string, 4> com = {"/dev/ttyS0", "/dev/ttyS1", "/dev/ttyS2", "/dev/ttyS3"};
  } lines;
  struct Online {
    // The CIM sequence as written in the file (plain letters and \xNN escapes); empty for the
    // program's default. Read into bytes by CimSequenceOf (online/cim_setting.h).
    std::string cimSequence;
    int cimSequenceLine = 0;  // where it was written, for messages
    // Course plots the complete-mapping job may have outstanding; 0 for its default.
    int pipeline = 0;
  } online;
  struct Proxy {
    // "host:port" that the proxy for the player's own telnet client listens on; empty: no proxy.
    std::string listen;
  } proxy;
};

// When it failed, the reason names the file, the line and what is wrong.
struct [[nodiscard]] ProgramConfigResult : BasicResult {
  ProgramConfig config;
};

ProgramConfigResult ParseProgramConfig(std::string_view text, const std::string& sourceName);
ProgramConfigResult LoadProgramConfig(FileSystem& fs, const std::string& path);

}  // namespace nvq
