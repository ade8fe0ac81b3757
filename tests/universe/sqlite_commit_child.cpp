// Commits to an .nvqdb again and again, as the live capture does, until it is killed: commit i
// marks sector i explored with a warp to i + 1 and sets CenteredResume to i, so that the file
// shows which commit it holds and whether that commit is whole.
#include <cstdlib>
#include <string>

#include "platform/clock.h"
#include "platform/file_system.h"
#include "universe/database_file.h"
#include "universe/ems_page_service.h"
#include "universe/sector_store.h"

int main(int argc, char** argv) {
  if (argc != 3) return 2;
  const std::string path = argv[1];
  const long count = std::strtol(argv[2], nullptr, 10);
  nvq::EmsPageService ems(true, 64);
  nvq::SectorStore store(ems);
  if (!store.StoreInit()) return 3;
  if (!nvq::LoadDatabase(nvq::RealFileSystem(), path, store).ok()) return 4;
  for (long i = 1; i <= count && i < store.SectorCount(); ++i) {
    nvq::SectorRecord rec;
    store.ReadSectorInto(rec, i);
    rec.Explored = 1;
    rec.Warps[0] = static_cast<std::uint16_t>(i + 1);
    store.WriteSectorFrom(rec, i);
    store.CenteredResume = static_cast<std::uint16_t>(i);
    if (!nvq::SaveChanges(nvq::RealFileSystem(), path, store, nvq::RealClock()).ok()) return 5;
  }
  return 0;
}
