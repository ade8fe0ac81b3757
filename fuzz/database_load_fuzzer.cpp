// Loading a database file. A refused file leaves the universe exactly as it was and says why; an
// accepted one is a universe that saves and loads again unchanged, and that the reports and the
// searches can show without tripping over the values it holds.
#include <string>

#include "fuzz_support.h"
#include "navigation/display_sector.h"
#include "reports/dump_rows.h"
#include "reports/general_info.h"
#include "support/memory_file_system.h"
#include "support/universe_fixture.h"
#include "universe/database_file.h"

namespace {

// A universe that differs from a new one everywhere a load may change it.
void Furnish(nvq::test::Universe& u) {
  u.Link(1, 2);
  u.Link(2, 1999);
  u.Port(2, 3, 1200, -340, 15, 77);
  u->AddSectorToArea(2, "Home");
  u->DatabaseFile = "before.dtb";
}

// Sectors worth showing: the first and last, those with ports and some that hold anything.
void ShowUniverse(nvq::SectorStore& store) {
  std::vector<long> sectors = {1, store.SectorCount()};
  nvq::SectorRecord rec;
  for (long n = 1; n <= store.SectorCount() && sectors.size() < 24; ++n) {
    store.ReadSectorInto(rec, n);
    if (rec.HasPort != 0 || rec.Explored != 0 || rec.Warps[0] != 0) sectors.push_back(n);
  }
  for (const long n : sectors) {
    (void)nvq::DisplaySectorLines(store, n);
    (void)nvq::SectorListRow(store, n);
    (void)store.AreaNameOfSector(n);
    (void)store.IncomingWarpOf(n);
    (void)store.WarpDistance(1, n);
  }
  for (long k = 1; k <= store.PortCount() && k <= 24; ++k) (void)nvq::PortListRow(store, k);
  for (long a = 1; a <= store.AreaCount(); ++a) (void)nvq::AreaListEntryRows(store, a);
  (void)nvq::GeneralInfoLines(store);
  (void)store.NearestPortOfClasses(1, 0xFF);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using nvq::fuzz::Require;
  nvq::test::MemoryFileSystem fs;
  fs.Add("fuzz.dtb", std::string(nvq::fuzz::Text(data, size)));

  nvq::test::Universe u(2000, 1000);
  Furnish(u);
  const std::string before = nvq::EncodeDatabase(u.store());
  const nvq::DatabaseResult loaded = nvq::LoadDatabase(fs, "fuzz.dtb", u.store());
  if (!loaded.ok()) {
    Require(loaded.status == nvq::DatabaseStatus::kInvalid, "a file in memory opens");
    Require(!loaded.reason.empty(), "a refused database says why");
    Require(nvq::EncodeDatabase(u.store()) == before && u->DatabaseFile == "before.dtb",
            "a refused database leaves the universe unchanged");
    return 0;
  }
  Require(u->DatabaseFile == "fuzz.dtb", "a loaded database becomes the universe's file");

  const std::string saved = nvq::EncodeDatabase(u.store());
  fs.Add("again.dtb", saved);
  nvq::test::Universe again(1000, 1000);
  Require(nvq::LoadDatabase(fs, "again.dtb", again.store()).ok(),
          "a loaded universe, saved, loads again");
  Require(nvq::EncodeDatabase(again.store()) == saved,
          "a loaded universe, saved and loaded again, is unchanged");
  ShowUniverse(u.store());
  return 0;
}
