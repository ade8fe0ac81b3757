// Loading the options file. A refused file leaves both records as they were; an accepted one
// gives values within their fields and ranges, which save and load again unchanged.
#include <cstring>
#include <string>

#include "fuzz_support.h"
#include "settings/options.h"
#include "support/memory_file_system.h"

namespace {

// Joins the raw memory of both records, so a comparison covers every field without naming it.
// Padding bytes, if a record has them, count too.
std::string Bytes(const nvq::Options& options, const nvq::ModemOptions& modem) {
  std::string bytes(reinterpret_cast<const char*>(&options), sizeof options);
  bytes.append(reinterpret_cast<const char*>(&modem), sizeof modem);
  return bytes;
}

// Indices count from zero, so each limit is the number of choices: Parity may be 0 to 4, Speed 0
// to 6.
bool InRange(const nvq::ModemOptions& modem) {
  return modem.Parity < 5 && modem.Port < 4 && modem.Speed < 7 && modem.DataBits < 2 &&
         modem.StopBits < 2;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using nvq::fuzz::Require;
  nvq::test::MemoryFileSystem fs;
  fs.Add(nvq::kOptionsFileName, std::string(nvq::fuzz::Text(data, size)));

  nvq::Options options;
  // Recognisable settings are put in before the load, so that a loader that cleared or half filled
  // the records before refusing the file would be noticed.
  options.OptionFlags = nvq::kOptKnownTunnelsOnly;
  options.AutoLoadFile.Set("KEEP.DTB");
  options.LogDirectory.Set("/keep/");
  nvq::ModemOptions modem;
  modem.Speed = 5;
  // Must be taken after the settings above and before the load, as it is the reference for a
  // refused file.
  const std::string before = Bytes(options, modem);

  const nvq::OptionsFileResult loaded =
      nvq::LoadOptionsFile(fs, nvq::kOptionsFileName, options, modem);
  if (!loaded.ok()) {
    Require(Bytes(options, modem) == before,
            "a refused options file leaves the settings as they were");
    return 0;
  }
  Require(options.AutoLoadFile.View().size() <= 12 && options.LogDirectory.View().size() <= 67,
          "loaded texts fit their fields");
  Require(InRange(modem), "loaded serial-line settings are valid radio-button indices");

  Require(nvq::SaveOptionsFile(fs, "again.cfg", options, modem).ok(),
          "saving into memory succeeds");
  // Starts from fresh records, not copies of the loaded ones, so a setting that the save dropped
  // would come back as its default and show up as a difference.
  nvq::Options reloaded;
  nvq::ModemOptions reloadedModem;
  Require(nvq::LoadOptionsFile(fs, "again.cfg", reloaded, reloadedModem).ok() &&
              Bytes(reloaded, reloadedModem) == Bytes(options, modem),
          "loaded settings save and load again unchanged");
  return 0;
}
