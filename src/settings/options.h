#pragma once

#include <cstdint>
#include <string>

#include "platform/file_system.h"
#include "universe/short_string.h"

namespace nvq {

inline constexpr std::uint8_t kOptDatabaseAutoLoad = 1;
inline constexpr std::uint8_t kOptLogOnlineActivity = 2;
inline constexpr std::uint8_t kOptKnownTunnelsOnly = 4;

inline constexpr const char* kOptionsFileName = "nvqplans.cfg";

#pragma pack(push, 1)

// The user's settings, as the first 85 bytes of the options file.
struct Options {
  std::uint8_t OptionFlags = 0;
  ShortString<12> AutoLoadFile;
  std::uint16_t LeastAmount = 500;
  // Put directly in front of "*.log"; the user ends it with a separator.
  ShortString<67> LogDirectory;
  std::uint8_t MinTunnelDepth = 3;
};

// The serial-line settings as radio-button indices, the last 10 bytes of the options file.
struct ModemOptions {
  std::uint16_t Parity = 0;    // 0 Space, 1 Odd, 2 Mark, 3 Even, 4 None
  std::uint16_t Port = 0;      // 0..3: COM 1..COM 4
  std::uint16_t Speed = 0;     // 0..6: 300, 600, 1200, 2400, 4800, 9600, 19200 bit/s
  std::uint16_t DataBits = 0;  // 0: 7, 1: 8
  std::uint16_t StopBits = 0;  // 0: 1, 1: 2
};

#pragma pack(pop)

static_assert(sizeof(Options) == 85);
static_assert(sizeof(ModemOptions) == 10);
inline constexpr std::size_t kOptionsFileSize = sizeof(Options) + sizeof(ModemOptions);

enum class OptionsFileStatus { kOk, kMissing, kTooShort, kTooLarge, kWriteFailed };

// Reads the options file; on anything but kOk both records are left as they were. Values are
// made safe: text lengths beyond their field are cut, radio indices out of range become 0.
OptionsFileStatus LoadOptionsFile(FileSystem& fs, const std::string& path, Options& options,
                                  ModemOptions& modem);
// On kWriteFailed, reason (when given) says why.
OptionsFileStatus SaveOptionsFile(FileSystem& fs, const std::string& path, const Options& options,
                                  const ModemOptions& modem, std::string* reason = nullptr);

}  // namespace nvq
