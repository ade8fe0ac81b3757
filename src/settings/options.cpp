/*
 * Moves the two settings records to and from a file as raw packed bytes, Options first and
 * ModemOptions directly behind it. Loading fills local copies and assigns the caller's records as
 * its last step, while saving builds the whole image in memory and writes it in one call.
 */
#include "settings/options.h"

#include <cstring>

namespace nvq {
namespace {
// An index equal to count is already out of range: with a count of 5, 4 stays and 5 becomes 0.
void ClampIndex(std::uint16_t& index, std::uint16_t count) {
  if (index >= count) index = 0;
}
}  // namespace

OptionsFileStatus LoadOptionsFile(FileSystem& fs, const std::string& path, Options& options,
                                  ModemOptions& modem) {
  std::string bytes;
  switch (fs.ReadWhole(path, kOptionsFileSize, bytes)) {
    case ReadStatus::kOk:
      break;
    case ReadStatus::kTooLarge:
      return OptionsFileStatus::kTooLarge;
    case ReadStatus::kCannotOpen:
    case ReadStatus::kReadError:
      return OptionsFileStatus::kMissing;
  }
  // Together with the size limit given to ReadWhole this leaves exactly 95 bytes, so both copies
  // below stay inside the buffer.
  if (bytes.size() < kOptionsFileSize) return OptionsFileStatus::kTooShort;
  Options readOptions;
  ModemOptions readModem;
  std::memcpy(&readOptions, bytes.data(), sizeof readOptions);
  std::memcpy(&readModem, bytes.data() + sizeof readOptions, sizeof readModem);
  readOptions.AutoLoadFile.ClampLength();
  readOptions.LogDirectory.ClampLength();
  ClampIndex(readModem.Parity, 5);
  ClampIndex(readModem.Port, 4);
  ClampIndex(readModem.Speed, 7);
  ClampIndex(readModem.DataBits, 2);
  ClampIndex(readModem.StopBits, 2);
  options = readOptions;
  modem = readModem;
  return OptionsFileStatus::kOk;
}

OptionsFileStatus SaveOptionsFile(FileSystem& fs, const std::string& path, const Options& options,
                                  const ModemOptions& modem, std::string* reason) {
  // The raw copy relies on the packed layout asserted in options.h; changing a field changes the
  // file format.
  std::string bytes(reinterpret_cast<const char*>(&options), sizeof options);
  bytes.append(reinterpret_cast<const char*>(&modem), sizeof modem);
  std::string error;
  if (fs.WriteWholeAtomic(path, bytes, error)) return OptionsFileStatus::kOk;
  if (reason != nullptr) *reason = error;
  return OptionsFileStatus::kWriteFailed;
}

}  // namespace nvq
