// Writes a fully known random universe to a database of either kind, for the bench scripts:
//   nvq-universe-gen OUT SECTORS PORTS [SEED]
#include <cstdlib>
#include <iostream>
#include <string>

#include "platform/file_system.h"
#include "support/random_universe.h"
#include "universe/database_file.h"

int main(int argc, char** argv) {
  if (argc < 4 || argc > 5) {
    std::cerr << "usage: nvq-universe-gen OUT SECTORS PORTS [SEED]\n";
    return 2;
  }
  nvq::test::RandomUniverseShape shape;
  shape.sectors = std::atoi(argv[2]);
  shape.ports = std::atoi(argv[3]);
  shape.seed = argc == 5 ? std::strtoull(argv[4], nullptr, 10) : 1;
  if (shape.sectors < 1 || shape.sectors > nvq::kMaxSectorCount || shape.ports < 0 ||
      shape.ports > shape.sectors || shape.ports > nvq::kMaxPortCapacity) {
    std::cerr << "nvq-universe-gen: sectors or ports out of range\n";
    return 2;
  }
  nvq::test::RandomUniverse universe(shape);
  const nvq::DatabaseResult saved =
      nvq::SaveDatabase(nvq::RealFileSystem(), argv[1], universe.store());
  if (!saved.ok()) {
    std::cerr << "nvq-universe-gen: " << argv[1] << ": " << saved.reason << "\n";
    return 1;
  }
  return 0;
}
